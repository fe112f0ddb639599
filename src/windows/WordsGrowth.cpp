// The WHO's z-scores and percentiles in words, and the WHO's own terms for
// a young child beyond its cut-offs, in the names Taiwan's health
// authority gives them.
#include "Words.h"

#include <cmath>
#include <cstdio>

namespace {

// The WHO's terms for children under five beyond -2 and -3 SD (and, for
// BMI and height, +2 and +3), as its growth charts' training materials
// name them.
struct TBandWords
{
    const char *belowMinus3;
    const char *belowMinus2;
    const char *abovePlus2;
    const char *abovePlus3;
};

TBandWords bandWords(TIndicator indicator)
{
    switch (indicator) {
    case TIndicator::BmiForAge:
        return {"嚴重消瘦", "消瘦", "過重", "肥胖"};
    case TIndicator::HeightForAge:
        return {"嚴重發育遲緩", "發育遲緩", "", "非常高"};
    case TIndicator::WeightForAge:
        break;
    }
    // Above +2 SD weight alone may show a growth problem, which the WHO
    // says the BMI judges better.
    return {"嚴重體重不足", "體重不足", "可能有生長問題", "可能有生長問題"};
}

} // namespace

String ZText(double z)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", z);
    return text;
}

String PercentileText(double z)
{
    const double percentile = PercentileOf(z);
    const double whole = std::round(percentile);
    char text[32];
    if (whole >= 1 && whole <= 99)
        std::snprintf(text, sizeof text, "%.0f", whole);
    else
        std::snprintf(text, sizeof text, "%.1f", std::min(99.9, std::max(0.1, std::round(percentile * 10) / 10)));
    return "第 " + String(text) + " 百分位";
}

String GrowthScoreText(const TGrowthScore &score)
{
    if (score.Implausible)
        return "請確認測量值";
    return PercentileText(score.Z) + "（Z " + ZText(score.Z) + "）";
}

String WhoBandText(TIndicator indicator, const TGrowthScore &score)
{
    if (score.Implausible)
        return {};
    const TBandWords words = bandWords(indicator);
    const auto said = [](const char *term, const char *limit) {
        return *term ? "WHO：" + String(term) + "（Z " + limit + "）" : String();
    };
    switch (SdBandOf(score.Z)) {
    case TSdBand::BelowMinus3:
        return said(words.belowMinus3, "< -3");
    case TSdBand::BelowMinus2:
        return said(words.belowMinus2, "< -2");
    case TSdBand::Within:
        break;
    case TSdBand::AbovePlus2:
        return said(words.abovePlus2, "> +2");
    case TSdBand::AbovePlus3:
        return said(words.abovePlus3, "> +3");
    }
    return {};
}

String GrowthCell(const TVerdict &verdict)
{
    if (!verdict.Growth.Bmi)
        return {};
    String cell = GrowthScoreText(*verdict.Growth.Bmi);
    if (verdict.Assessment.Reason == TNoStandard::UnderTwo)
        if (const String words = WhoBandText(TIndicator::BmiForAge, *verdict.Growth.Bmi); !words.empty())
            cell += "，" + words;
    return cell;
}
