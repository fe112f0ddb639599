// Whom the main window keeps its results for. A name may be shared by
// several people, so the window settles on one person, by the record's id,
// before it fills in anything from the record or keeps anything, and
// follows that person through the record window's renaming, merging and
// deleting.
#include "BMI.h"

#include "Accessibility.h"
#include "Person.h"

bool TForm1::ResolvePerson()
{
    // Another copy of the program may have deleted the person meanwhile.
    if (personId_ != 0 && !Store().Person(personId_, TResultCount::Skipped))
        personId_ = 0;
    if (personId_ != 0 || newPerson_)
        return true;
    const String name = ShownName();
    const std::vector<TPersonEntry> named = Store().PeopleNamed(name);
    if (named.size() < 2) {
        personId_ = named.empty() ? 0 : named.front().Id;
        newPerson_ = named.empty();
        return true;
    }
    TPersonForm chooser(this, SharedNamePrompt(name, named.size()), named, true, "選擇(&O)");
    chooser.ShowModal();
    switch (chooser.Answer()) {
    case TPersonAnswer::Chosen:
        personId_ = chooser.Chosen().Id;
        return true;
    case TPersonAnswer::New:
        newPerson_ = true;
        return true;
    case TPersonAnswer::Nobody:
        break;
    }
    return false;
}

long long TForm1::UserPerson(bool make)
{
    if (personId_ == 0 && newPerson_ && make) {
        personId_ = Store().AddPerson(ShownName());
        newPerson_ = false;
    }
    return personId_;
}

void TForm1::FillFromRecord()
{
    const std::optional<TPersonEntry> person =
        personId_ ? Store().Person(personId_, TResultCount::Skipped) : std::nullopt;
    const TPersonFacts facts = person ? person->Facts : TPersonFacts{};
    if (facts.Sex == filledFacts_.Sex && facts.BirthDate == filledFacts_.BirthDate)
        return;
    filledFacts_ = facts;
    // A sex or birth date taken away leaves what the entries hold: the user
    // may have typed it.
    if (facts.Sex != TSex::None) {
        RadioButton1->SetChecked(facts.Sex == TSex::Male);
        RadioButton2->SetChecked(facts.Sex == TSex::Female);
    }
    filledAge_ = facts.BirthDate ? AgeToday(*facts.BirthDate) : std::nullopt;
    if (filledAge_) {
        Edit4->SetText(std::to_string(filledAge_->Years));
        Edit5->SetText(std::to_string(filledAge_->Months));
    }
}

void TForm1::FollowPerson(const THistoryForm &history)
{
    const long long before = personId_;
    personId_ = history.Successor(personId_);
    if (personId_ != 0) {
        newPerson_ = false;
        // Renamed, or merged into someone of another name: the window shows
        // whose results it keeps.
        if (const std::optional<TPersonEntry> person = Store().Person(personId_, TResultCount::Skipped)) {
            if (person->Name != ShownName()) {
                UserName = person->Name;
                ShowUserName();
            }
        }
    } else if (before != 0) {
        // Deleted: whom the name means is settled again at the next keep.
        newPerson_ = false;
        Say("「" + Isolated(ShownName()) + "」已從紀錄刪除");
    }
}

// Opens the kept results of the person the main window keeps them for.
void TForm1::Button4Click(TObject *)
{
    if (RefuseUnnamed("沒有紀錄可看"))
        return;
    if (!ResolvePerson()) {
        Say("沒有選擇是哪一位「" + Isolated(ShownName()) + "」");
        return;
    }
    {
        THistoryForm history(this, UserPerson(false), ShownName(), Store());
        history.ShowModal();
        FollowPerson(history);
    }
    // A birth date or sex set in the record window is the person's from now on.
    FillFromRecord();
}
