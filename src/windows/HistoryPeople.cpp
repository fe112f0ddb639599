// What the record window changes of the people themselves: a person
// renamed, deleted with all their results, or merged into another. A
// question that deletes opens on 「否」, so that Enter or Esc pressed
// without reading keeps everything; each change is one transaction of the
// store, and the list of people and the main window follow it.
#include "History.h"

#include "Accessibility.h"
#include "Dialogs.h"
#include "Person.h"
#include "Texts.h"

#include <algorithm>

namespace {

String quoted(const String &name)
{
    return "「" + Isolated(name) + "」";
}

} // namespace

long long THistoryForm::Successor(long long personId) const
{
    long long id = personId ? personId : madeId_;
    // A merge moves results on; a person merged into may have been merged
    // again, or deleted, later.
    for (auto next = successors_.find(id); id && next != successors_.end(); next = successors_.find(id))
        id = next->second;
    return id;
}

void THistoryForm::ShowBirthProblem(const String &reason)
{
    BirthProblem->SetCaption(reason);
    BirthProblem->SetHint(reason);
    if (reason.empty())
        return;
    BirthDateEdit->SetFocus();
    Announce(reason);
}

void THistoryForm::EnablePersonButtons()
{
    const bool held = personId_ != 0;
    RenameButton->SetEnabled(held);
    DeletePersonButton->SetEnabled(held);
    MergeButton->SetEnabled(held && std::any_of(people_.begin(), people_.end(), [&](const TPersonEntry &p) {
                                return p.Id != 0 && p.Id != personId_;
                            }));
}

void THistoryForm::ShowSomeone(const String &name)
{
    const std::vector<TPersonEntry> people = store_.People(TResultCount::Skipped);
    if (people.empty())
        ShowPerson(0, name);
    else
        ShowPerson(people.front().Id, people.front().Name);
}

void THistoryForm::Reassign(long long gone, long long into)
{
    successors_[gone] = into;
    for (auto it = deleted_.begin(); it != deleted_.end();) {
        if (it->PersonId != gone) {
            ++it;
            continue;
        }
        if (into == 0) {
            it = deleted_.erase(it);
            continue;
        }
        it->PersonId = into;
        ++it;
    }
}

// Shows the person shown by another name, as it was typed without the
// white space around it.
void THistoryForm::RenameButtonClick(TObject *)
{
    if (personId_ == 0)
        return;
    const String typed = Trimmed(InputBox("重新命名", "請輸入" + quoted(name_) + "的新名稱：", name_));
    // Cancel gives back the name as it was.
    if (typed == name_)
        return;
    if (typed.empty()) {
        Tell("名稱不能是空白，沒有重新命名");
        return;
    }
    const String before = name_;
    if (!store_.Rename(personId_, typed)) {
        Tell(quoted(before) + "已不在紀錄裡，可能已由另一個視窗刪除");
        ShowSomeone(before);
        return;
    }
    ShowPerson(personId_, typed);
    Tell("已將" + quoted(before) + "重新命名為" + quoted(name_));
    TellNotice();
}

// Deletes the person shown and every result of theirs, once the user has
// confirmed it; nothing of it can be put back.
void THistoryForm::DeletePersonButtonClick(TObject *)
{
    if (personId_ == 0)
        return;
    const int count = store_.Count(personId_);
    const String question = "確定要刪除" + quoted(name_) + "及其全部 " + std::to_string(count) +
                            " 筆紀錄嗎？刪除後無法復原。";
    if (Application->MessageBox(question, "刪除此人", MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    const long long gone = personId_;
    const String name = name_;
    const bool deleted = store_.DeletePerson(gone);
    Reassign(gone, 0);
    ShowSomeone(name);
    Tell(deleted ? "已刪除" + quoted(name) + "及其 " + std::to_string(count) + " 筆紀錄"
                 : quoted(name) + "已不在紀錄裡，可能已由另一個視窗刪除");
    TellNotice();
}

// Moves every result of the person shown to another person whom the user
// chooses, once the user has confirmed it, and shows that person.
void THistoryForm::MergeButtonClick(TObject *)
{
    if (personId_ == 0)
        return;
    std::vector<TPersonEntry> others = store_.People();
    others.erase(std::remove_if(others.begin(), others.end(), [&](const TPersonEntry &p) { return p.Id == personId_; }),
                 others.end());
    if (others.empty()) {
        Tell("紀錄裡沒有其他對象可以合併");
        ListPeople();
        return;
    }
    const int count = store_.Count(personId_);
    TPersonForm chooser(this, "要把" + quoted(name_) + "的 " + std::to_string(count) + " 筆紀錄合併到哪一位？",
                        others, false, "合併到此人(&O)…");
    chooser.SetCaption("合併到");
    chooser.ShowModal();
    if (chooser.Answer() != TPersonAnswer::Chosen)
        return;
    const TPersonEntry into = chooser.Chosen();
    const String intoNamed = quoted(into.Name) + "（" + BirthText(into.Facts) + "）";
    const String question = "確定要把" + quoted(name_) + "的 " + std::to_string(count) + " 筆紀錄合併到" +
                            intoNamed + "嗎？合併後" + quoted(name_) + "不再列出。";
    if (Application->MessageBox(question, "合併", MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    const String name = name_;
    const TMergeOutcome outcome = store_.Merge(personId_, into.Id);
    if (outcome.Status != TMergeStatus::Done) {
        Tell("沒有合併：" + quoted(name) + "有紀錄的日期在" + quoted(into.Name) + "的出生日期之前");
        return;
    }
    Reassign(personId_, into.Id);
    ShowPerson(into.Id, into.Name);
    Tell("已把" + quoted(name) + "的 " + std::to_string(outcome.Moved) + " 筆紀錄合併到" + quoted(name_) +
         (outcome.Dropped ? "；" + std::to_string(outcome.Dropped) + " 筆與原有的相同，只保留一筆" : ""));
    TellNotice();
}
