// The texts of the pedigree views: an ancestor's place, name, line and factors as the lists write
// them, "不明" for an unknown one, a cross's notation and share, a foal's crosses in one cell,
// and the headers of the pedigree, cross and mating lists (code page 932).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "horses/pedigree/ancestors.h"

inline constexpr const char kUnknownAncestor[] = "不明";
// The strongest share of a foal without crosses.
inline constexpr const char kNoCross[] = "－";

// The path from the horse to ancestor place `place`: 父 and 母 joined ("父母父").
std::string PlaceText(int place);

// An ancestor as a pedigree shows it: its name (decoded; "不明" when unknown), its sire line as
// the lists' 系統 column writes it and its factors as their 因子 column does (both empty when
// unknown).
struct AncestorTexts {
    std::string name, line, factors;
};
AncestorTexts TextsOfAncestor(const PedigreeTable& table, const AncestorPlace& place);

// A horse's decoded name out of its record.
std::string AncestorName(const PedigreeTable& table, const PedigreeRecord& record);

// "3×4", "4・5×4", "4・5×" (nothing on the dam's side), "×4・5".
std::string CrossNotation(const Cross& cross);
// A share in 1/32 as a percentage with two decimals, rounded half up: 6 gives "18.75%", 3 "9.38%".
std::string ShareText(std::uint32_t share);
// The crosses strongest first as "NAME NOTATION SHARE", joined by "; "; empty for none.
std::string CrossesText(const PedigreeTable& table, const std::vector<Cross>& crosses);
// The same with each cross's name from `nameOf(cross)` (a caller that keeps names it made).
template <class NameOf>
std::string CrossesText(const std::vector<Cross>& crosses, NameOf&& nameOf);
// The strongest share of `crosses`, or "－" for none.
std::string StrongestShareText(const std::vector<Cross>& crosses);

// The headers of the pedigree list and of the cross list.
inline constexpr const char* kPedigreeHeaders[] = {"位置", "世代", "馬名", "系統", "因子"};
inline constexpr const char* kCrossHeaders[] = {"馬名", "クロス", "血量"};

template <class NameOf>
std::string CrossesText(const std::vector<Cross>& crosses, NameOf&& nameOf) {
    std::string text;
    for (const Cross& cross : crosses) {
        if (!text.empty()) text += "; ";
        text += nameOf(cross);
        text += ' ';
        text += CrossNotation(cross);
        text += ' ';
        text += ShareText(cross.share);
    }
    return text;
}
