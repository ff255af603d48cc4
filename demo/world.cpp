// The full-size simulated world: every table walked at its capacity, realistic numbers of horses
// spread over the slots with empty ones between them, kana and alphabet names from the piece
// dictionary, free pieces for the player's horses, historical horses in every category, farms
// of every region, owners of every kind, growth for the player's horses, matings in every state,
// and every value of every word the lists show. Deterministic in its seed.
#include "demo/world.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "demo/demo_random.h"
#include "demo/world_builder.h"

namespace {

using demo::WorldBuilder;

using Random = DemoRandom;

// The words horse names are made of: kana form and alphabet form.
struct Word {
    const char* kana;
    const char* alphabet;
};

// clang-format off
const Word kWords[] = {
    {"ゴールデン", "Golden"},     {"アロー", "Arrow"},         {"サンデー", "Sunday"},
    {"サイレンス", "Silence"},    {"ダンス", "Dance"},         {"ダンサー", "Dancer"},
    {"キング", "King"},           {"クイーン", "Queen"},       {"スター", "Star"},
    {"ライト", "Light"},          {"ウインド", "Wind"},        {"ストーム", "Storm"},
    {"キャット", "Cat"},          {"ディープ", "Deep"},        {"インパクト", "Impact"},
    {"スペシャル", "Special"},    {"ウィーク", "Week"},        {"グラス", "Grass"},
    {"ワンダー", "Wonder"},       {"エル", "El"},              {"コンドル", "Condor"},
    {"シンボリ", "Symboli"},      {"ルドルフ", "Rudolf"},      {"メジロ", "Mejiro"},
    {"オグリ", "Oguri"},          {"ナリタ", "Narita"},        {"ブライアン", "Brian"},
    {"トウカイ", "Tokai"},        {"テイオー", "Teio"},        {"ライス", "Rice"},
    {"シャワー", "Shower"},       {"サイレント", "Silent"},    {"スズカ", "Suzuka"},
    {"エアー", "Air"},            {"グルーヴ", "Groove"},      {"マンハッタン", "Manhattan"},
    {"カフェ", "Cafe"},           {"アグネス", "Agnes"},       {"タキオン", "Tachyon"},
    {"ジャングル", "Jungle"},     {"ポケット", "Pocket"},      {"アドマイヤ", "Admire"},
    {"ベガ", "Vega"},             {"ファイン", "Fine"},        {"モーション", "Motion"},
    {"ハート", "Heart"},          {"ステイ", "Stay"},          {"ゴールド", "Gold"},
    {"シップ", "Ship"},           {"オルフェーヴル", "Orfevre"}, {"キタサン", "Kitasan"},
    {"ブラック", "Black"},        {"ロード", "Lord"},          {"カナロア", "Kanaloa"},
    {"ノーザン", "Northern"},     {"ネイティヴ", "Native"},    {"プロスペクター", "Prospector"},
    {"ニジンスキー", "Nijinsky"}, {"ブラッシング", "Blushing"}, {"グルーム", "Groom"},
    {"ダンジグ", "Danzig"},       {"サドラーズ", "Sadler's"},  {"ウェルズ", "Wells"},
    {"バード", "Bird"},           {"シアトル", "Seattle"},     {"スルー", "Slew"},
    {"ヘイロー", "Halo"},         {"ヘイル", "Hail"},          {"リーズン", "Reason"},
    {"ロベルト", "Roberto"},      {"リファール", "Lyphard"},   {"ヌレイエフ", "Nureyev"},
    {"シー", "Sea"},              {"ドリーム", "Dream"},       {"ジャーニー", "Journey"},
    {"ビクトリー", "Victory"},    {"クラウン", "Crown"},       {"ロイヤル", "Royal"},
    {"フラッシュ", "Flash"},      {"ブルー", "Blue"},          {"レッド", "Red"},
    {"シルバー", "Silver"},       {"サンダー", "Thunder"},     {"レイン", "Rain"},
    {"スノー", "Snow"},           {"ムーン", "Moon"},          {"サン", "Sun"},
    {"リバー", "River"},          {"マウンテン", "Mountain"},  {"オーシャン", "Ocean"},
    {"ファイア", "Fire"},         {"スピリット", "Spirit"},    {"ローズ", "Rose"},
    {"リリー", "Lily"},           {"プリンセス", "Princess"},  {"レディ", "Lady"},
    {"ベル", "Belle"},            {"エターナル", "Eternal"},   {"ブライト", "Bright"},
    {"ホープ", "Hope"},           {"グローリー", "Glory"},     {"レジェンド", "Legend"},
    {"ヒーロー", "Hero"},         {"ランナー", "Runner"},      {"チャーム", "Charm"},
    {"マジック", "Magic"},        {"ジュエル", "Jewel"},       {"ダイヤモンド", "Diamond"},
    {"パール", "Pearl"},          {"エメラルド", "Emerald"},   {"ルビー", "Ruby"},
    {"サファイア", "Sapphire"},   {"フラワー", "Flower"},      {"ウイング", "Wing"},
    {"エンジェル", "Angel"},      {"ホーリー", "Holy"},        {"ティアラ", "Tiara"},
    {"グレイス", "Grace"},        {"ハヤテ", "Hayate"},        {"ミライ", "Mirai"},
    {"サクラ", "Sakura"},         {"ツバサ", "Tsubasa"},       {"キズナ", "Kizuna"},
    {"ヴィクトワール", "Victoire"}, {"ピサ", "Pisa"},          {"エフフォーリア", "Efforia"},
    {"ジェンティル", "Gentil"},   {"ドンナ", "Donna"},         {"アーモンド", "Almond"},
    {"アイ", "Eye"},              {"タイキ", "Taiki"},         {"シャトル", "Shuttle"},
    {"セイウン", "Seiun"},        {"スカイ", "Sky"},           {"マヤノ", "Mayano"},
    {"トップガン", "Top Gun"},    {"ビワ", "Biwa"},            {"ハヤヒデ", "Hayahide"},
};
// clang-format on

// Initials and titles: the alphabet form ends in a full stop and joins its second word without
// a space. Numerals follow a name as a second piece.
// clang-format off
const Word kInitials[] = {
    {"ミスター", "Mr."}, {"セント", "St."}, {"ドクター", "Dr."},
    {"ジェイ", "J."},    {"エム", "M."},    {"ティー", "T."},
};
const Word kNumerals[] = {{"Ⅱ", "II"}, {"Ⅲ", "III"}, {"Ⅳ", "IV"}};
// clang-format on

// Katakana syllables for the free pieces that players give their horses.
// clang-format off
const char* const kSyllables[] = {
    "ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ",
    "ソ", "タ", "チ", "ツ", "テ", "ト", "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ", "ヒ", "フ",
    "ヘ", "ホ", "マ", "ミ", "ム", "メ", "モ", "ヤ", "ユ", "ヨ", "ラ", "リ", "ル", "レ",
    "ロ", "ワ", "ン", "ガ", "ギ", "グ", "ゲ", "ゴ", "ザ", "ジ", "ズ", "ゼ", "ゾ", "ダ",
    "デ", "ド", "バ", "ビ", "ブ", "ベ", "ボ", "パ", "ピ", "プ", "ペ", "ポ", "ー", "ッ",
};
// clang-format on
// A few free pieces with the game's other characters.
// clang-format off
const char* const kSpecialFreePieces[] = {"第一", "二", "☆", "２０２６", "ヴァン", "Ⅱ", "十拾", "ヶ"};
// clang-format on

// clang-format off
const char* const kSireLines[] = {
    "ノーザンダンサー", "ナスルーラ", "ネイティヴダンサー", "ヘイルトゥリーズン",
    "ミスタープロスペクター", "ターントゥ", "ロイヤルチャージャー", "ハイペリオン",
    "セントサイモン", "エクリプス", "マッチェム", "ヘロド", "ダーレーアラビアン",
    "ゴドルフィンアラビアン", "バイアリーターク", "テディ", "トムフール", "ファイントップ",
    "ニアークティック", "サンデーサイレンス", "ロベルト", "ストームバード",
    "ヴァイスリージェント", "ダンジグ", "ニジンスキー", "リファール", "ヌレイエフ",
    "サドラーズウェルズ", "キングマンボ", "フォーティナイナー", "シアトルスルー",
    "ボールドルーラー", "ファラモンド", "ハンプトン", "ブランドフォード", "ドミノ",
    "レキシントン", "グレイソヴリン", "ブラッシンググルーム",
    "プリンスリーギフトファイントップ",  // all 16 bytes: no terminator in the game
};
// clang-format on

// Female lines are kept in code page 932 and may hold any of its characters.
// clang-format off
const char* const kFemaleLines[] = {
    "フロリースカップ", "ビューチフルドリーマー", "アストニシメント", "プロポンチス",
    "ヘレンサーフ", "スターロッチ", "ラトロワンヌ", "パロクサイド", "ミスカーミー",
    "ファンシミン", "ソーダストリーム", "シラオキ", "クレイグダーロッチ", "バウアーストック",
    "ダイナカール", "エアグルーヴ", "スカーレットインク", "ベラミロード", "ケイティーズ",
    "ハッピートレイルズ", "パシフィカス", "サドラーズギャル", "第二フロリースカップ",
    "星旗", "月友", "種信", "梅花", "桜姫", "ＵＳＡの名牝", "英国オークス馬",
    // 26 full-width characters, all 52 bytes: no terminator in the game
    "ビューティフルドリーマーオブザスターライトハウスの娘",
};
// clang-format on

// The farms: the player's four, every region, and codes of no region.
std::uint32_t FarmOf(Random& r, std::uint32_t k, bool player) {
    if (player) return 30 + (k < 4 ? k : r.Below(4));
    const std::uint32_t p = r.Below(100);
    if (p < 62) {
        const std::uint32_t code = r.Between(0, 215);  // Japan, the player's farms left out
        return code >= 30 ? code + 4 : code;
    }
    if (p < 77) return r.Below(10) == 0 ? 32 : r.Between(220, 238);
    if (p < 92) return r.Below(10) == 0 ? 33 : r.Between(239, 259);
    if (p < 95) return 31;
    return r.Between(260, 511);
}

// Owners of young horses and racehorses: the player (43), the second owner (44), the sale list
// (45) and the other owners.
std::uint32_t OtherOwner(Random& r) {
    const std::uint32_t code = r.Between(1, 900);
    return (code >= 43 && code <= 45) ? code + 100 : code;
}

// For the first horses of a category, field values run through their whole range, so that every
// word a list can show appears; after that they are drawn at random.
std::uint32_t Cycle(Random& r, std::uint32_t k, std::uint32_t range) {
    return k < 64 ? k % range : r.Below(range);
}

class DemoWorldMaker {
public:
    DemoWorldMaker(std::uint32_t seed, WorldBuilder& b)
        : r_(seed), plan_(seed ^ 0x5B1A4Du), seed_(seed), b_(b) {}

    void Make() {
        MakeNamePieces();
        MakeLines();
        MakeAncestors();
        MakeStallions();
        MakeBroodmares();
        MakeYoungHorses();
        MakeRacehorses();
        MakeGrowth();
    }

private:
    struct Name {
        std::uint16_t piece1, piece2;
        bool alphabet;
    };

    void MakeNamePieces() {
        for (const Word& w : kWords)
            words_.push_back(b_.AddNamePiece(Game(w.kana), Game(w.alphabet)));
        for (const Word& w : kInitials) {
            initials_.push_back(b_.AddNamePiece(Game(w.kana), Game(w.alphabet)));
        }
        for (const Word& w : kNumerals) {
            numerals_.push_back(b_.AddNamePiece(Game(w.kana), Game(w.alphabet)));
        }
        // Free pieces fill their whole table; the first few carry the game's rarer characters.
        std::vector<std::string> syllables;
        for (const char* s : kSyllables) syllables.push_back(Game(s));
        std::uint32_t number = demo::kFirstFreePiece;
        for (const char* s : kSpecialFreePieces)
            b_.SetFreeNamePiece(static_cast<std::uint16_t>(number++), Game(s));
        const auto count = static_cast<std::uint32_t>(syllables.size());
        for (; number <= demo::kLastFreePiece; ++number) {
            std::string text;
            const std::uint32_t length = r_.Between(2, 5);
            for (std::uint32_t k = 0; k < length; ++k) {
                // The long vowel and the small tsu, last in the list, never start a name.
                text += syllables[r_.Below(k == 0 ? count - 2 : count)];
            }
            b_.SetFreeNamePiece(static_cast<std::uint16_t>(number), text);
        }
    }

    void MakeLines() {
        for (const char* line : kSireLines) sireLines_.push_back(b_.AddSireLine(Game(line)));
        std::uint32_t made = 0;
        for (const char* line : kFemaleLines) {
            b_.AddFemaleLine(line);
            ++made;
        }
        // The rest of the 55 lines are named after foundation mares.
        for (; made < demo::kFemaleLineRecords; ++made) {
            const Word& w = kWords[r_.Below(std::size(kWords))];
            const Word& v = kWords[r_.Below(std::size(kWords))];
            b_.AddFemaleLine(std::string(w.kana) + v.kana);
        }
        // Families fill their whole table; about a third belong to a branch of their line, a few
        // name a branch index past the table and so fall back to the family line.
        for (std::uint32_t f = 0; f < demo::kFemaleFamilyRecords; ++f) {
            const auto line = static_cast<std::int32_t>(r_.Below(demo::kFemaleLineRecords));
            std::int32_t branch = demo::kNoBranchLine;
            const std::uint32_t p = r_.Below(100);
            if (p < 35) {
                branch = static_cast<std::int32_t>(r_.Below(demo::kFemaleLineRecords));
            } else if (p < 40) {
                branch = static_cast<std::int32_t>(r_.Between(55, 1000));
            }
            b_.AddFemaleFamily(line, f < 2 ? (f == 0 ? 54 : 55) : branch);
        }
    }

    Name RandomName(bool foreign) {
        const std::uint32_t p = r_.Below(100);
        Name n{Word1(), Word1(), foreign};
        if (p < 6) {
            n.piece1 = initials_[r_.Below(static_cast<std::uint32_t>(initials_.size()))];
        } else if (p < 9) {
            n.piece2 = numerals_[r_.Below(static_cast<std::uint32_t>(numerals_.size()))];
        } else if (p < 13) {
            n.piece2 = demo::kNoPiece;  // a one-word name: the second piece is outside both ranges
        }
        return n;
    }

    std::uint16_t Word1() { return words_[r_.Below(static_cast<std::uint32_t>(words_.size()))]; }

    std::uint16_t FreePiece() {
        return static_cast<std::uint16_t>(r_.Between(demo::kFirstFreePiece, demo::kLastFreePiece));
    }

    std::uint32_t Family() {
        return r_.Percent(80) ? r_.Below(demo::kFemaleFamilyRecords)
                              : (r_.Percent(50) ? demo::kNoFemaleFamily : 0xFFFFFFFFu);
    }

    // Older generations that stand in no table, the sires and dams of the horses that do: a
    // family tree. Record 0 is blank, as the game keeps its unused records; the founders at the
    // top have blank parents (record 0, a few an unused record far behind the horses), and every
    // later generation takes its sires and dams from the one or two before it, a few popular
    // sires of each generation again and again, so that crosses appear as in a real game. For
    // the pedigree views a few records are unknown: one names no piece, and two sires of the first
    // generation are each other's sire (a loop).
    void MakeAncestors() {
        b_.AddPedigree({.femaleFamilyIndex = 0, .namePiece1 = 0, .namePiece2 = 0});
        nameless_ = b_.AddPedigree({.femaleFamilyIndex = demo::kNoFemaleFamily});
        sires_.assign(kAncestorGenerations, {});
        dams_.assign(kAncestorGenerations, {});
        for (std::uint32_t k = 0; k < kAncestors; ++k) {
            const std::uint32_t generation =
                k < kFounders ? 0 : 1 + (k - kFounders) / kAncestorsPerGeneration;
            const bool sire = k % 2 == 0;
            demo::PedigreeFields p = Ancestor();
            if (generation == 0) {
                p.sirePedigreeIndex = k % 50 == 7 ? kFarBlankRecord : 0;
                p.damPedigreeIndex = 0;
            } else if (k == kFounders) {
                // The loop: this sire's sire is the next sire, whose sire is this one.
                p.sirePedigreeIndex = static_cast<std::uint32_t>(b_.Pedigrees().size()) + 2;
                p.damPedigreeIndex = DamFor(generation);
            } else if (k == kFounders + 2) {
                p.sirePedigreeIndex = static_cast<std::uint32_t>(b_.Pedigrees().size()) - 2;
                p.damPedigreeIndex = DamFor(generation);
            } else {
                p.sirePedigreeIndex = SireFor(generation);
                p.damPedigreeIndex =
                    generation == 2 && k % 97 == 3 ? nameless_ : DamFor(generation);
            }
            const std::uint32_t index = b_.AddPedigree(p);
            (sire ? sires_ : dams_)[generation].push_back(index);
            ancestors_.push_back(index);
        }
        // The historical horses are famous ancestors; their names in the lists follow the farm
        // of the horse that carries them, not their own alphabet flag.
        // Each is a horse of its own: an ancestor drawn twice gives way to the next one free.
        std::vector<bool> taken(ancestors_.size());
        for (std::uint32_t h = 0; h < 800 && h < ancestors_.size(); ++h) {
            std::uint32_t a = r_.Below(static_cast<std::uint32_t>(ancestors_.size()));
            while (taken[a]) a = (a + 1) % static_cast<std::uint32_t>(ancestors_.size());
            taken[a] = true;
            historical_.push_back(b_.AddHistoricalHorse(ancestors_[a]));
        }
    }

    demo::PedigreeFields Ancestor() {
        const bool foreign = r_.Percent(35);
        const Name n = RandomName(foreign);
        demo::PedigreeFields p;
        p.namePiece1 = n.piece1;
        p.namePiece2 = n.piece2;
        p.alphabetName = foreign ? 1 : 0;
        p.sireLineIndex = sireLines_[r_.Below(static_cast<std::uint32_t>(sireLines_.size()))];
        p.factors = r_.Below(256);
        p.femaleFamilyIndex = Family();
        return p;
    }

    // A sire for a horse of generation `generation` (the horses in the tables are generation
    // kAncestorGenerations): of the generation before, now and then the one before that; often
    // one of that generation's few popular sires.
    std::uint32_t SireFor(std::uint32_t generation) {
        const std::uint32_t from =
            generation >= 2 && r_.Percent(30) ? generation - 2 : generation - 1;
        const std::vector<std::uint32_t>& pool = sires_[from];
        const auto popular =
            std::min<std::uint32_t>(kPopularSires, static_cast<std::uint32_t>(pool.size()));
        return pool[r_.Percent(15) ? r_.Below(popular)
                                   : r_.Below(static_cast<std::uint32_t>(pool.size()))];
    }
    std::uint32_t DamFor(std::uint32_t generation) {
        const std::uint32_t from =
            generation >= 2 && r_.Percent(30) ? generation - 2 : generation - 1;
        const std::vector<std::uint32_t>& pool = dams_[from];
        return pool[r_.Below(static_cast<std::uint32_t>(pool.size()))];
    }

    std::uint32_t Historical(std::uint32_t chance) {
        return r_.Percent(chance)
                   ? historical_[r_.Below(static_cast<std::uint32_t>(historical_.size()))]
                   : (r_.Percent(50) ? demo::kNotHistorical : 0x7FFF);
    }

    demo::AbilityFields Ability(std::uint32_t k, std::uint32_t farm) {
        demo::AbilityFields a;
        a.speed = k == 0 ? 127 : r_.Between(20, 110);
        a.stamina = k == 1 ? 0 : (k == 2 ? 127 : r_.Below(128));
        a.health = Cycle(r_, k, 4);
        a.produceRating = Cycle(r_, k, 16);
        a.power = Cycle(r_, k + 1, 4);
        a.flexibility = Cycle(r_, k + 2, 4);
        a.burst = Cycle(r_, k + 3, 4);
        a.guts = Cycle(r_, k / 4, 4);
        a.wisdom = Cycle(r_, k / 16, 4);
        a.trackAptitude = Cycle(r_, k, 4);
        a.growthType = Cycle(r_, k, 8);
        a.coatColor = Cycle(r_, k, 16);
        a.mentality = Cycle(r_, k + 3, 4);
        a.growthPower = Cycle(r_, k + 1, 4);
        a.temperament = Cycle(r_, k + 5, 8);
        a.runningStyle = Cycle(r_, k + 2, 8);
        a.flagSmall = r_.Percent(8) ? 1 : 0;
        a.farmCode = farm;
        return a;
    }

    // Spreads `count` horses over `slots` slots, always using the last one. Other worlds than the
    // default one keep blank stretches, as a game frees and reuses slots, and on some the first
    // hundreds of slots blank, for horses of later years; the default world's horses stay in the
    // slots its lists and screenshots know.
    std::vector<std::uint16_t> Slots(std::uint32_t slots, std::uint32_t count) {
        std::vector<bool> blank(slots, false);
        if (seed_ != kDemoSeed) {
            std::uint32_t free = slots - count;
            if (plan_.Percent(40)) {
                const std::uint32_t head = std::min(plan_.Between(100, 600), free / 2);
                std::fill(blank.begin(), blank.begin() + head, true);
                free -= head;
            }
            for (std::uint32_t n = plan_.Between(1, 5); n > 0; --n) {
                const std::uint32_t length = std::min(plan_.Between(20, 300), free / 4);
                const std::uint32_t from = plan_.Below(slots - 1 - length);
                std::uint32_t made = 0;
                for (std::uint32_t s = from; s < from + length; ++s) {
                    made += blank[s] ? 0 : 1;
                    blank[s] = true;
                }
                free -= made;
            }
        }
        std::vector<std::uint16_t> open;
        for (std::uint32_t s = 0; s + 1 < slots; ++s) {
            if (!blank[s]) open.push_back(static_cast<std::uint16_t>(s));
        }
        std::vector<std::uint16_t> used;
        std::uint32_t left = count - 1;
        const auto openSlots = static_cast<std::uint32_t>(open.size());
        for (std::uint32_t s = 0; s < openSlots && left > 0; ++s) {
            if (r_.Below(openSlots - s) < left) {
                used.push_back(open[s]);
                --left;
            }
        }
        used.push_back(static_cast<std::uint16_t>(slots - 1));
        return used;
    }

    void MakeStallions() {
        const std::vector<std::uint16_t> slots = Slots(demo::kStallionSlots, 640);
        for (std::uint32_t k = 0; k < slots.size(); ++k) {
            const bool player = k < 8 || r_.Percent(3);
            const std::uint32_t farm = FarmOf(r_, k, player);
            const bool foreign = farm >= 220 || farm == 32 || farm == 33 || r_.Percent(20);
            const Name n = RandomName(foreign);
            demo::PedigreeFields p;
            p.namePiece1 = n.piece1;
            p.namePiece2 = n.piece2;
            p.alphabetName = foreign ? 1 : 0;
            p.sirePedigreeIndex = SireFor(kAncestorGenerations);
            p.damPedigreeIndex = DamFor(kAncestorGenerations);
            p.sireLineIndex =
                sireLines_[k < sireLines_.size()
                               ? k
                               : r_.Below(static_cast<std::uint32_t>(sireLines_.size()))];
            p.factors = Cycle(r_, k, 16) | Cycle(r_, k / 16, 16) << 4;
            p.femaleFamilyIndex = Family();
            demo::StallionFields s;
            s.pedigreeIndex = b_.AddPedigree(p);
            s.abilityIndex = b_.AddAbility(Ability(k, farm));
            s.age = r_.Between(1, 23);  // 3 to 25 years
            s.studFee = r_.Between(1, 127);
            s.historicalIndex = Historical(6);
            // A few retired stallions stay in the table but are skipped.
            s.inactive = (k % 37 == 18) ? 1 : 0;
            b_.PutStallion(slots[k], s);
            if (!s.inactive) stallions_.push_back(slots[k]);
        }
    }

    void MakeBroodmares() {
        const std::vector<std::uint16_t> slots = Slots(demo::kBroodmareSlots, 7100);
        for (std::uint32_t k = 0; k < slots.size(); ++k) {
            const bool player = k < 12 || r_.Percent(4);
            const std::uint32_t farm = FarmOf(r_, k, player);
            const bool foreign = farm >= 220 || farm == 32 || farm == 33 || r_.Percent(10);
            const Name n = RandomName(foreign);
            demo::PedigreeFields p;
            p.namePiece1 = n.piece1;
            p.namePiece2 = n.piece2;
            p.alphabetName = foreign ? 1 : 0;
            p.sirePedigreeIndex = r_.Percent(60) ? b_.Stallions()[Stallion()].pedigreeIndex
                                                 : SireFor(kAncestorGenerations);
            p.damPedigreeIndex = DamFor(kAncestorGenerations);
            p.sireLineIndex = sireLines_[r_.Below(static_cast<std::uint32_t>(sireLines_.size()))];
            p.factors = Cycle(r_, k / 16, 16) | Cycle(r_, k, 16) << 4;
            p.femaleFamilyIndex = Family();
            demo::BroodmareFields m;
            m.pedigreeIndex = b_.AddPedigree(p);
            m.abilityIndex = b_.AddAbility(Ability(k, farm));
            m.age = r_.Between(1, 21);
            m.valuation = r_.Between(1, 1023);
            m.amuletRank = Cycle(r_, k, 8);
            // Every conception state on the player's farms and elsewhere; an empty mare may still
            // hold the index of her last stallion.
            m.conceptionState = Cycle(r_, k / 4, 4);
            m.matedStallionIndex = Stallion();
            if (m.conceptionState != 0 && r_.Percent(12)) {
                m.matingHistoricalIndex =
                    historical_[r_.Below(static_cast<std::uint32_t>(historical_.size()))];
            }
            m.historicalIndex = Historical(4);
            m.inactive = (k % 71 == 35) ? 1 : 0;
            b_.PutBroodmare(slots[k], m);
            if (!m.inactive) broodmares_.push_back(slots[k]);
        }
    }

    std::uint16_t Stallion() {
        return stallions_[r_.Below(static_cast<std::uint32_t>(stallions_.size()))];
    }
    std::uint16_t Broodmare() {
        return broodmares_[r_.Below(static_cast<std::uint32_t>(broodmares_.size()))];
    }

    std::uint32_t Owner(std::uint32_t k, bool youngHorse) {
        if (k < 3) return 43 + (youngHorse ? k : k % 2);
        const std::uint32_t p = r_.Below(100);
        if (p < 10) return 43;
        if (p < 13) return 44;
        if (youngHorse && p < 23) return 45;
        return OtherOwner(r_);
    }

    void MakeYoungHorses() {
        const std::vector<std::uint16_t> slots = Slots(demo::kYoungHorseSlots, 1500);
        for (std::uint32_t k = 0; k < slots.size(); ++k) {
            demo::YoungHorseFields y;
            y.ownerCode = Owner(k, true);
            const std::uint32_t farm = FarmOf(r_, k, y.ownerCode == 43 && r_.Percent(70));
            y.abilityIndex = b_.AddAbility(Ability(k, farm));
            y.sireIndex = Stallion();
            y.damIndex = Broodmare();
            y.age = k % 2;
            y.sex = r_.Below(2);
            y.valuation = r_.Between(10, 1023);
            y.backTrouble = Cycle(r_, k, 4);
            y.legTrouble = Cycle(r_, k + 1, 4);
            y.throatTrouble = Cycle(r_, k + 2, 4);
            y.longevity = r_.Below(128);
            y.flagRight = r_.Percent(5) ? 1 : 0;
            y.flagLeft = r_.Percent(5) ? 1 : 0;
            y.growthLimit = Cycle(r_, k, 16);
            y.amuletRank = Cycle(r_, k, 8);
            y.historicalIndex = Historical(3);
            b_.PutYoungHorse(slots[k], y);
            if (y.ownerCode == 43 || y.ownerCode == 44 || y.ownerCode == 45) {
                playerYoung_.push_back(slots[k]);
            }
        }
    }

    void MakeRacehorses() {
        const std::vector<std::uint16_t> slots = Slots(demo::kRacehorseSlots, 4000);
        for (std::uint32_t k = 0; k < slots.size(); ++k) {
            demo::RacehorseFields h;
            h.ownerCode = Owner(k, false);
            const bool player = h.ownerCode == 43;
            const std::uint32_t farm = FarmOf(r_, k, player && r_.Percent(40));
            h.abilityIndex = b_.AddAbility(Ability(k, farm));
            // The player names horses from free pieces; the others carry dictionary names.
            if (player && r_.Percent(60)) {
                h.namePiece1 = FreePiece();
                h.namePiece2 = r_.Percent(50) ? FreePiece() : demo::kNoPiece;
            } else {
                const Name n = RandomName(true);
                h.namePiece1 = n.piece1;
                h.namePiece2 = n.piece2;
            }
            h.sireIndex = Stallion();
            h.damIndex = Broodmare();
            h.age = k < 8 ? k : (r_.Percent(70) ? r_.Below(3) : r_.Between(3, 7));
            h.sex = r_.Below(2);
            h.gelded = r_.Percent(h.sex == 0 ? 12 : 3) ? 1 : 0;
            h.flagLeft = r_.Percent(5) ? 1 : 0;
            h.flagRight = r_.Percent(5) ? 1 : 0;
            h.trendHidden = r_.Percent(15) ? r_.Between(1, 31) : 0;
            h.longevity = r_.Below(128);
            h.growthDegree = r_.Below(128);
            h.raceSense = r_.Below(128);
            h.condition = r_.Below(64);
            h.conditionTrend = Cycle(r_, k, 4);
            h.fatigue = r_.Below(128);
            h.stride = Cycle(r_, k + 1, 4);
            h.legTrouble = Cycle(r_, k + 2, 4);
            h.throatTrouble = Cycle(r_, k + 3, 4);
            h.backTrouble = Cycle(r_, k, 4);
            h.growthLimit = Cycle(r_, k, 16);
            h.historicalIndex = Historical(2);
            b_.PutRacehorse(slots[k], h);
            if (h.ownerCode == 43 || h.ownerCode == 44) playerRacehorses_.push_back(slots[k]);
        }
    }

    demo::GrowthFields Growth(std::uint32_t k) {
        demo::GrowthFields g;
        g.speedGain = k == 0 ? 127 : r_.Below(12);
        g.gutsPoints = Cycle(r_, k, 32);
        g.burstPoints = Cycle(r_, k + 9, 32);
        g.powerPoints = Cycle(r_, k + 10, 32);
        g.flexibilityPoints = r_.Below(32);
        g.mentalityPoints = r_.Below(32);
        g.wisdomPoints = r_.Below(32);
        g.healthPoints = r_.Below(32);
        return g;
    }

    // Growth records belong to the horses of the player and the second owner (and a few to the
    // sale list, which the lists never grow); some horses have two. The rest stay unused.
    void MakeGrowth() {
        std::uint16_t record = 0;
        for (std::uint32_t k = 0; k < playerYoung_.size() && record < 90; ++k) {
            b_.PutYoungHorseGrowth(record++, playerYoung_[k], Growth(k));
            if (k % 9 == 4 && record < 90)
                b_.PutYoungHorseGrowth(record++, playerYoung_[k], Growth(k + 1));
        }
        record = 0;
        for (std::uint32_t k = 0; k < playerRacehorses_.size() && record < 200; ++k) {
            b_.PutRacehorseGrowth(record++, playerRacehorses_[k], Growth(k));
            if (k % 11 == 5 && record < 200)
                b_.PutRacehorseGrowth(record++, playerRacehorses_[k], Growth(k + 1));
        }
    }

    static std::string Game(const char* cp932) { return demo::GameName(cp932); }

    Random r_;
    Random plan_;  // where a world other than the default one keeps blank slots
    std::uint32_t seed_;
    WorldBuilder& b_;
    std::vector<std::uint16_t> words_, initials_, numerals_;
    std::vector<std::uint8_t> sireLines_;
    // The family tree: the ancestors by generation, founders first, and all of them.
    static constexpr std::uint32_t kAncestors = 2400;
    static constexpr std::uint32_t kFounders = 240;
    static constexpr std::uint32_t kAncestorGenerations = 6;
    static constexpr std::uint32_t kAncestorsPerGeneration =
        (kAncestors - kFounders + kAncestorGenerations - 2) / (kAncestorGenerations - 1);
    static constexpr std::uint32_t kPopularSires = 8;
    static constexpr std::uint32_t kFarBlankRecord = 30000;  // far behind every horse: zeros
    std::vector<std::vector<std::uint32_t>> sires_, dams_;
    std::vector<std::uint32_t> ancestors_;
    std::uint32_t nameless_ = 0;
    std::vector<std::uint16_t> historical_;
    std::vector<std::uint16_t> stallions_, broodmares_;
    std::vector<std::uint16_t> playerYoung_, playerRacehorses_;
};

// The dictionary of the demo world: its words, initials and numerals.
constexpr std::uint32_t kDemoDictionaryEntries =
    static_cast<std::uint32_t>(std::size(kWords) + std::size(kInitials) + std::size(kNumerals));

}  // namespace

std::uint32_t DemoWorldSpan() {
    return WorldBuilder::SpanFor(kDemoDictionaryEntries);
}

std::uint32_t DemoUnmappedAddress(std::uint32_t base) {
    return base + kDemoPage + 0x10;
}

void DescribeDemoWorld(std::uint32_t seed, WorldBuilder& builder) {
    DemoWorldMaker(seed, builder).Make();
    // The game keeps its fifteen values scattered over a page of globals; the seed moves them.
    builder.SetGlobalsShift((seed % 16) * 4);
}

bool BuildDemoWorld(std::uint32_t seed, std::uint32_t base, DemoWorld& world) {
    if (base % kDemoPage != 0 || std::uint64_t{base} + DemoWorldSpan() > 0x80000000u) return false;
    WorldBuilder builder;
    DescribeDemoWorld(seed, builder);
    return builder.Build(base, world);
}
