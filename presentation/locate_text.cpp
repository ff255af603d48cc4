// The words of the search's report in one place, put together with the file's own lines.
#include "presentation/locate_text.h"

#include <cstdio>

#include "gamelink/address_file.h"
#include "horses/game_tables.h"
#include "presentation/data_check_text.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

std::string Name(int key) {
    return std::string(AddressKey(key)) + " " + GameValueName(key);
}

// The word and what it holds: a table's address, or the dictionary's count.
std::string WordLine(int key, std::uint32_t word, std::uint32_t value, const GameMemoryMap& map) {
    const std::string held =
        key == game_value::kNamePieceCount ? std::to_string(value) : "0x" + Hex(value);
    return "0x" + Hex(word) + " → " + held +
           (map.InImage(word) ? "（ゲーム本体の静的データ）" : "（起動ごとに動く記憶域）");
}

std::string KeyLines(const LocateReport& report, const GameMemoryMap& map, int key) {
    const LocatedKey& located = report.Key(key);
    std::string text = "; " + Name(key) + ": ";
    switch (located.outcome) {
        case LocateOutcome::NotFound:
            return text + "見つかりません。この表を指す語がゲーム本体にありません。" + kLineEnd;
        case LocateOutcome::Ambiguous:
            text += "候補が " + std::to_string(located.candidates.size()) +
                    " つあり、配置からは決められません。" + kLineEnd;
            for (const LocateCandidate& c : located.candidates) {
                text += ";   " + WordLine(key, c.words.front(), c.value, map) + kLineEnd;
            }
            return text;
        case LocateOutcome::Found:
            break;
    }
    const LocateCandidate& found = located.candidates.front();
    text += WordLine(key, found.words.front(), found.value, map);
    if (report.checked) {
        // The check's verdict, as its own report words it after the value.
        const std::string line = DataCheckLine(report.check, key);
        const std::size_t verdict = line.find("：");
        if (verdict != std::string::npos) text += line.substr(verdict);
    }
    text += kLineEnd;
    for (std::size_t i = 1; i < found.words.size(); ++i) {
        text += ";   同じ値の語: 0x" + Hex(found.words[i]) + kLineEnd;
    }
    return text;
}

}  // namespace

std::string LocateText(const LocateReport& report, const GameMemoryMap& map) {
    std::string text = "; Zelkor.dat: zelkor locate が見つけた値" + std::string(kLineEnd);
    if (!report.imageKnown) {
        return text + "; ゲーム本体の範囲がわからないため、探せません。" + kLineEnd;
    }
    if (report.cancelled) return text + "; 中止しました。" + kLineEnd;
    for (int key = 1; key <= kGameValueCount; ++key) text += KeyLines(report, map, key);
    text += "; " +
            std::string(report.AllFound() ? "15 個すべてが見つかり、検査も正常です。"
                                          : "見つからないか決められない値があります。") +
            kLineEnd;
    text += "[DATA]";
    text += kLineEnd;
    std::uint32_t words[kGameValueCount];
    report.Words(words);
    // A key that was not found, or not decided, gets no value: the line stays a comment.
    for (int key = 1; key <= kGameValueCount; ++key) {
        const bool found = report.Key(key).outcome == LocateOutcome::Found;
        text += std::string(found ? "" : "; ") + AddressKey(key) + "=" +
                (found ? Hex(words[key - 1]) : "?") + kLineEnd;
    }
    return text;
}

std::string SavedFileText(KeptWrite outcome, const std::string& file, const std::string& kept) {
    switch (outcome) {
        case KeptWrite::Written:
            return kept.empty()
                       ? file + " に書きました。"
                       : file + " に書きました。元のファイルは " + kept + " に残しました。";
        case KeptWrite::Unchanged:
            return file + " はすでに見つかった内容と同じです。書き換えていません。";
        case KeptWrite::OldUnreadable:
            return "今の " + file + " を読めないため、残せません。何も書いていません。";
        case KeptWrite::OldNotKept:
            return "今の " + file + " を控え（" + file + ".bak、.bak2、…）として残せないため、" +
                   "何も書いていません。";
        case KeptWrite::NotWritten:
            break;
    }
    return file + " を書けませんでした。何も変えていません。";
}

const char kNotSavedText[] = "見つからないか決められない値があるため、書いていません。";
