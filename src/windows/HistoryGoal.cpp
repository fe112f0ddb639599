// What the record window shows and changes of an adult's goal, and the
// figures over time beside the chart. A goal is typed in kilograms or as a
// target index, which becomes the weight it means for the latest height;
// the logic's checks decide, and the window says why a goal is refused or
// not offered at all.
#include "History.h"

#include "Accessibility.h"
#include "GoalFigures.h"
#include "Tenths.h"
#include "Words.h"

namespace {

String joinedLines(const std::vector<String> &lines)
{
    String text;
    for (const String &line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

} // namespace

TGoalContext THistoryForm::GoalContext() const
{
    TGoalContext context;
    context.Today = Today();
    if (facts_.BirthDate)
        context.Age = AgeToday(*facts_.BirthDate);
    else if (!verdicts_.empty())
        context.Age = verdicts_.front().Age;
    context.LatestHeightTenths = records_.empty() ? 0 : records_.front().HeightTenths;
    return context;
}

void THistoryForm::ShowGoalProblem(const String &reason)
{
    GoalProblem->SetCaption(reason);
    GoalProblem->SetHint(reason);
}

void THistoryForm::ShowGoal()
{
    GoalUnitBox->SetItemIndex(0);
    GoalEdit->SetText(goal_ ? TenthsText(goal_->WeightTenths) : "");
    GoalDateEdit->SetText(goal_ && goal_->Date ? DateText(*goal_->Date) : "");
    OfferGoal();
}

void THistoryForm::OfferGoal()
{
    const TGoalRefusal offered = GoalOffered(GoalContext());
    const bool adult = offered != TGoalRefusal::UnderEighteen;
    for (TControl *control : {static_cast<TControl *>(GoalEdit), static_cast<TControl *>(GoalUnitBox),
                              static_cast<TControl *>(GoalDateEdit), static_cast<TControl *>(GoalButton)})
        control->SetEnabled(offered == TGoalRefusal::None);
    // A child's row says why there is no goal; an adult without a height
    // hears it when they try.
    ShowGoalProblem(adult ? "" : GoalRefusalText(offered, 0));
}

void THistoryForm::ShowFigures()
{
    const std::vector<TRecord> drawn(records_.begin(), records_.begin() + std::ptrdiff_t(drawn_));
    const std::vector<TVerdict> verdicts(verdicts_.begin(), verdicts_.begin() + std::ptrdiff_t(drawn_));
    FiguresLabel->SetCaption(joinedLines(FiguresPanelLines(drawn, ReadAsAdult(verdicts), goal_)));
}

// Keeps the goal typed, in kilograms or as an index for the latest height,
// with its date where one is typed; an empty goal takes the goal away.
void THistoryForm::GoalButtonClick(TObject *)
{
    const TGoalContext context = GoalContext();
    std::optional<TGoal> goal;
    if (!TrimBlanks(GoalEdit->Text()).empty()) {
        const TTenthsEntry entry = ReadTenths(GoalEdit->Text());
        const int tenths = entry.Tenths.value_or(0);
        TGoal typed{GoalUnitBox->ItemIndex() == 1 ? WeightForBmi(tenths * 10, context.LatestHeightTenths) : tenths,
                    std::nullopt};
        if (!TrimBlanks(GoalDateEdit->Text()).empty()) {
            typed.Date = ReadDateEntry(GoalDateEdit->Text());
            if (!typed.Date) {
                ShowGoalProblem(GoalDateUnreadableText());
                Announce(GoalProblem->Caption());
                GoalDateEdit->SetFocus();
                return;
            }
        }
        const TGoalRefusal refusal = CheckGoal(typed, context);
        if (refusal != TGoalRefusal::None) {
            ShowGoalProblem(GoalRefusalText(refusal, LowestGoalTenths(context.LatestHeightTenths)));
            Announce(GoalProblem->Caption());
            (refusal == TGoalRefusal::DateNotAhead ? GoalDateEdit : GoalEdit)->SetFocus();
            return;
        }
        goal = typed;
    }
    store_.SetGoal(PersonToChange(), goal);
    goal_ = goal;
    ShowGoal();
    ShowPicture();
    ListPeople();
    Tell(goal ? "已設定" + GoalText(*goal, context.LatestHeightTenths) : String("已取消目標"));
    TellNotice();
}
