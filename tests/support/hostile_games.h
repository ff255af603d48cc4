// Whole snapshots of the simulated game that a search for Zelkor.dat's words must survive: static
// words by the thousand into the interior of its tables or into noise, and a hundred thousand
// tiny ranges. Shared by the locate tests and the benchmark that runs one under a memory limit.
#pragma once

#include <cstdint>
#include <memory>

#include "demo/demo_process.h"
#include "gamelink/image_memory.h"
#include "gamelink/snapshot.h"

struct WholeGame {
    DemoProcess process;
    ImageMemory memory;
    SnapshotImage image;
};

// The simulated game's whole memory; null when the options do not fit.
std::unique_ptr<WholeGame> BuildWholeGame(const DemoProcessOptions& options);

// The simulated game with its program image replaced by one of a data section whose first words
// are the game's static data and the `dataBytes` behind them thousands of words into the
// interior of the racehorse and ability tables, at record bounds and between them.
std::unique_ptr<WholeGame> WordsIntoTablesInterior(std::uint32_t dataBytes = 0x4000);

// The same with the words behind the game's static data pointing at random into
// `fillerMegabytes` of noise.
std::unique_ptr<WholeGame> WordsIntoNoise(std::uint32_t dataBytes = 0x10000,
                                          std::uint32_t fillerMegabytes = 16);

// The simulated game with two more static words, to memory that the rules alone do not tell from
// the game's tables: a racehorse growth table that grows one of the player's horses (the game's
// own first record in use, the rest zeros), and the game's sire-line table with a name in every
// record (the game's lines where the pedigrees lead, other names where nothing does).
std::unique_ptr<WholeGame> WithLookAlikeTables();

// The simulated game with three of its tables moved where a game's heap would put them, and
// beside each memory that the rules alone do not tell from it: the female families made with
// new[] (their count in the word before them, which a second static word points at), the
// abilities at a 64 KiB-aligned allocation of their own behind a header (and noise of their
// size elsewhere), and beside the historical horses sixteen of their entries over and over.
std::unique_ptr<WholeGame> WithLayoutLookAlikes();

// The simulated game with a few ability records that horses lead to blank, and a static word
// pointing at memory of the ability table's size that holds no blank record.
std::unique_ptr<WholeGame> WithNoiseWhereTheAbilitiesLead();

// The simulated game with a struct of small numbers, 26 young-horse records long, right before
// the young horses' table, and a static word pointing at its start: a view of the table shifted
// by 26 records whose first records pass for horses.
std::unique_ptr<WholeGame> WithSmallNumbersBeforeTheYoungHorses();

// The simulated game with an object of pointers and small numbers, 6 racehorse-growth records
// long, right before the racehorse growth table, and a static word pointing at its start.
std::unique_ptr<WholeGame> WithAnObjectBeforeTheRacehorseGrowth();

// The simulated game with an object of small numbers and zeros, 332 bytes long (not a whole
// number of pieces), right before the free name pieces, and a static word pointing at its start.
std::unique_ptr<WholeGame> WithAnObjectBeforeTheFreePieces();

// The simulated game with an allocation of its own, 0x20 bytes of header and then a megabyte of
// noise without a blank ability record, which a static word points into behind its header: as
// the abilities lie, but committed far past the ability table's length.
std::unique_ptr<WholeGame> WithNoiseInALargerAllocation();

// The simulated game with a heap of the system's in the first megabyte, as Wine keeps one at
// 0x00040000 in a 64-bit process: 8 bytes of header, then as long as the ability table without a
// blank record, at the start of its own readable memory; a static word points behind its header.
std::unique_ptr<WholeGame> WithASystemHeapInTheFirstMegabyte();

// `count` image ranges of one byte each, each readable alone.
std::unique_ptr<WholeGame> ManyTinyRanges(std::uint32_t count = 100000);
