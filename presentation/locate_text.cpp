// The words of the search's report in one place, put together with the file's own lines.
#include "presentation/locate_text.h"

#include <cstdio>

#include "gamelink/address_file.h"
#include "horses/game_tables.h"
#include "presentation/data_check_text.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

// Pads to eight upper-case digits without a prefix, so 0x51A2C0 becomes "0051A2C0". The [DATA]
// lines use this form as it is; the report lines put "0x" in front themselves.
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

// Why a key was not found: no word leads to a table that passes, or the candidates seen and the
// first rule each of the first few broke.
std::string NotFoundLines(const LocatedKey& located, int key) {
    std::string text = "見つかりません。";
    if (located.declinedCount == 0) {
        return text + "この表の規則に合う表を指す語が、ゲーム本体の静的データにありません。" +
               kLineEnd;
    }
    text += "指された候補 " + std::to_string(located.declinedCount) +
            " 個を調べましたが、どれもこの表の規則に合いません。" + kLineEnd;
    for (const LocateDeclined& d : located.declined) {
        DataKeyCheck check;
        check.problem = d.problem;
        check.otherKey = d.otherKey;
        check.pointsIntoOther = d.pointsIntoOther;
        text += ";   0x" + Hex(d.value) + ": " + DataProblemText(check, key) + kLineEnd;
    }
    return text;
}

// The candidates of a key left undecided, and what tells them apart where anything does.
std::string UndecidedLines(const LocatedKey& located, int key, const GameMemoryMap& map) {
    std::string text = located.tooMany ? "候補が " + std::to_string(located.left) +
                                             " 個あり、多すぎて決められません。最初の " +
                                             std::to_string(located.candidates.size()) + " 個:"
                                       : "候補が " + std::to_string(located.candidates.size()) +
                                             " つあり、配置からは決められません。";
    text += kLineEnd;
    for (const LocateCandidate& c : located.candidates) {
        text += ";   " + WordLine(key, c.words.front(), c.value, map) +
                (c.sameAsFirst ? "（1 つ目と同じ内容の写し）" : "") + kLineEnd;
    }
    return text;
}

std::string KeyLines(const LocateReport& report, const GameMemoryMap& map, int key) {
    const LocatedKey& located = report.Key(key);
    std::string text = "; " + Name(key) + ": ";
    switch (located.outcome) {
        case LocateOutcome::NotFound:
            return text + NotFoundLines(located, key);
        case LocateOutcome::Ambiguous:
            return text + UndecidedLines(located, key, map);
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
    if (report.overBudget) return text + "; " + kOverBudgetText + kLineEnd;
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

const char kOverBudgetText[] =
    "ゲーム本体の静的データに表を指すかもしれない語が多すぎ、探す記憶の上限を超えるため、"
    "何も決めていません。";

const char kNotSavedText[] = "見つからないか決められない値があるため、書いていません。";
