// The words of the data check's report in one place: what each value leads to, the verdicts and
// the reasons, put together into the lines both the command line and the window show.
#include "presentation/data_check_text.h"

#include <cstdio>

#include "horses/game_tables.h"

namespace {

// One of these four words follows the full-width colon in every line of the report. The verdict
// chooses it, except that kUnreadable also stands in the line of a value that could not itself be
// read.
constexpr const char* kFine = "正常";
constexpr const char* kUnreadable = "読めない";
constexpr const char* kImplausible = "不自然";
constexpr const char* kUnjudged = "判定できない";

// The values go straight to a C variadic call, so pass numbers and char pointers, not a
// std::string. A result longer than 255 bytes is cut there, by bytes and not by characters.
std::string Printf(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string KeyName(int number) {
    return Printf("DATA%02d %s", number, GameValueName(number));
}

// What the records that an index leads to turned out to be.
const char* PointedAtRecords(DataProblem problem) {
    // Each phrase has to fit before "です" in the closing sentences of Reason. A problem without a
    // case here gets the general phrase of the default.
    switch (problem) {
        case DataProblem::EmptySlotPointedAt:
            return "空きの枠";
        case DataProblem::BlankRecordPointedAt:
            return "空か壊れた記録";
        case DataProblem::EmptyTextPointedAt:
            return "名前のない記録";
        case DataProblem::FamilyWithoutLine:
            return "牝系を指さない記録";
        case DataProblem::UnreadableRecordPointedAt:
            return "読めない記録";
        default:
            return "不自然な記録";
    }
}

// Why a value is implausible, without the counts.
std::string Reason(const DataKeyCheck& check, int number) {
    const char* other = GameValueName(check.otherKey);
    switch (check.problem) {
        case DataProblem::CountTooLarge:
            return "件数が自由馬名の番号に届いています";
        case DataProblem::Overlap:
            return Printf("DATA%02d %sの表と重なっています", check.otherKey, other);
        case DataProblem::NeitherHorseNorEmpty:
            return "馬でも空き枠でもない記録があります";
        case DataProblem::IndexPastTable:
            return "表の外を指す番号があります";
        case DataProblem::SharedAbilityRecord:
            return "ほかの馬と同じ能力記録を指す馬がいます";
        case DataProblem::NoNamePiece:
            return "どの部品も指さない馬名があります";
        case DataProblem::UndecodableName:
            // Female-line names are stored in code page 932, other names in the game's own code,
            // so the key decides which encoding the sentence blames.
            return number == game_value::kFemaleLines
                       ? "CP932 として読めない名前があります"
                       : "ゲームの文字コードとして読めない名前があります";
        case DataProblem::NoNamedLine:
            return "名前のある系統がひとつもありません";
        case DataProblem::FamilyWithoutLine:
            // With otherKey 0 the records were not reached through another table, so the sentence
            // stands alone. Otherwise the shared sentence below names the table at the other end.
            if (check.otherKey == 0) return "牝系を指さない記録があります";
            break;
        case DataProblem::PieceBeyondCount:
            return check.pointsIntoOther ? std::string("馬名の部品番号が件数を超えています")
                                         : Printf("%sの馬名の部品番号が件数を超えています", other);
        default:
            break;
    }
    // pointsIntoOther gives the direction: true when this table's indices lead into the other
    // table, false when the other table's indices lead into this one.
    return check.pointsIntoOther
               ? Printf("%sを指す番号の先が%sです", other, PointedAtRecords(check.problem))
               : Printf("%sから指された先が%sです", other, PointedAtRecords(check.problem));
}

// What of a table that cannot be read: all of it or its end (a table the readers walk whole), its
// first record, or the records that another table's indices lead to.
std::string WhatCannotBeRead(const DataKeyCheck& check) {
    switch (check.problem) {
        case DataProblem::TableUnreadable:
            // With 100 checked and 3 failed the text gives both counts; with all 100 failed it
            // gives only the total.
            return check.failed < check.checked
                       ? Printf("表の全体 %u 件のうち %u 件を読めません", check.checked,
                                check.failed)
                       : Printf("表の全体 %u 件を読めません", check.checked);
        case DataProblem::UnreadableRecordPointedAt:
            // Without a key from 1 to kGameValueCount there is no table to name, and the general
            // sentence about the first record is used.
            if (check.otherKey >= 1 && check.otherKey <= kGameValueCount) {
                return Printf("DATA%02d %sから指された %u 件のうち %u 件を読めません",
                              check.otherKey, GameValueName(check.otherKey), check.checked,
                              check.failed);
            }
            break;
        default:
            break;
    }
    return "表の最初の記録を読めません";
}

// Why a table was not judged: the value it needs (the dictionary's count) cannot be used.
std::string WhyUnjudged(const DataCheckReport& report, int number) {
    const DataKeyCheck& check = report.Key(number);
    if (check.otherKey < 1 || check.otherKey > kGameValueCount) return "調べていません";
    // The two endings differ in grammar because both must run on into "ため": "を読めない" after an
    // unreadable value, "が不自然な" after an implausible one.
    const bool unread = report.Key(check.otherKey).verdict == DataVerdict::Unreadable;
    return Printf("DATA%02d %s%sため、調べていません", check.otherKey,
                  GameValueName(check.otherKey), unread ? "を読めない" : "が不自然な");
}

}  // namespace

// The problem alone decides here, not the verdict. UnreadableRecordPointedAt therefore goes to
// Reason and gets no counts, while DataCheckLine gives them when the verdict is Unreadable.
std::string DataProblemText(const DataKeyCheck& check, int number) {
    switch (check.problem) {
        case DataProblem::ValueUnreadable:
        case DataProblem::TableUnreadable:
        case DataProblem::FirstRecordUnreadable:
            return WhatCannotBeRead(check);
        default:
            return Reason(check, number);
    }
}

std::string DataCheckLine(const DataCheckReport& report, int number) {
    const DataKeyCheck& check = report.Key(number);
    // This comes before the value is printed: when the read failed, the line shows the address
    // that was to be read instead.
    if (check.problem == DataProblem::ValueUnreadable) {
        return KeyName(number) +
               Printf("：%s（Zelkor.dat の番地 0x%08X を読めません）", kUnreadable, check.address);
    }
    // Where the value leads: a table's address, or the dictionary's count.
    std::string line =
        KeyName(number) + (number == game_value::kNamePieceCount ? Printf(" %u", check.value)
                                                                 : Printf(" 0x%08X", check.value));
    switch (check.verdict) {
        case DataVerdict::Fine:
            return line + "：" + kFine;
        case DataVerdict::Unreadable:
            return line + "：" + kUnreadable + "（" + WhatCannotBeRead(check) + "）";
        case DataVerdict::Unjudged:
            return line + "：" + kUnjudged + "（" + WhyUnjudged(report, number) + "）";
        case DataVerdict::Implausible:
            break;
    }
    // The std::string is needed because two char pointers cannot be added.
    line += std::string("：") + kImplausible + "：" + Reason(check, number);
    // These three problems concern the table or count as a whole, so a share of records would say
    // nothing. For others, 2 failed of 50 adds "（2/50 件）"; nothing checked adds nothing.
    if (check.checked > 0 && check.problem != DataProblem::Overlap &&
        check.problem != DataProblem::CountTooLarge && check.problem != DataProblem::NoNamedLine) {
        line += Printf("（%u/%u 件）", check.failed, check.checked);
    }
    return line;
}

std::string DataCheckSummary(const DataCheckReport& report) {
    return Printf("%d 件中 %d 件が正常です。", kGameValueCount, report.FineCount());
}

std::string DataCheckText(const DataCheckReport& report) {
    std::string text;
    // Keys start at 1; 0 is left free to mean no table in otherKey.
    for (int number = 1; number <= kGameValueCount; ++number) {
        text += DataCheckLine(report, number) + "\n";
    }
    return text + DataCheckSummary(report) + "\n";
}
