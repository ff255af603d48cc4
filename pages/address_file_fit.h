// Whether the player's Zelkor.dat fits the running game, judged once per game process: a refresh
// asks before it reads, and a file that is missing or does not fit is offered to the main window,
// which can look for the addresses in the game and save a new file.
#pragma once

#include <windows.h>

// What a refresh finds wrong with Zelkor.dat before it reads.
enum class AddressFileTrouble : int {
    None,     // the file fits, or was judged before on this game process, or no game runs
    Missing,  // there is no Zelkor.dat beside the program
    Unfit,    // the first check on this game process found values that are not fine
};

// Sent by a page to its top-level window with the trouble as WPARAM. The window answers nonzero
// when a new Zelkor.dat was saved, so that the refresh reads with it; a window that does not know
// the message answers 0.
constexpr UINT kOfferAddressSearchMessage = WM_APP + 0x20;

// The trouble with Zelkor.dat for the running game. A missing file is found every time; the
// check of a file that is there runs on the first call for a game process only (and again when
// the file is replaced), and a file that did not fit is reported that once: after that the
// player has been told, and reads go ahead.
AddressFileTrouble AddressFileTroubleOnce();

// Forgets the judgement, after a new Zelkor.dat was saved: the next refresh checks again.
void ForgetAddressFileJudgement();
