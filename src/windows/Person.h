// The window in which the user says which of the people who share a name is
// meant, or that it is someone new; the record window asks in it, too, into
// whom a person's results are merged. Each person is listed with their sex,
// birth date and number of results, as those are what tell two people of
// one name apart. Also the words that name a person wherever a name alone
// would not say who.
#pragma once

#include "Application.h"
#include "Grids.h"
#include "Records.h"
#include "StdCtrls.h"

#include <vector>

// What the user answered in the chooser: a person of the list, someone new,
// or nothing (Esc, 「取消」 or the window's close button).
enum class TPersonAnswer { Nobody, Chosen, New };

class TPersonForm : public TForm
{
public:
    // Published: the form definition fills these fields and binds these handlers by name.
    TLabel *PromptLabel = nullptr;
    TStringGrid *PeopleGrid = nullptr;
    TButton *ChooseButton = nullptr;
    TButton *NewButton = nullptr;
    TButton *CancelButton = nullptr;

    void ChooseButtonClick(TObject *Sender);
    void NewButtonClick(TObject *Sender);
    void CancelButtonClick(TObject *Sender);

    // Asks, under prompt, which of people (at least one) is meant, the first
    // selected. With offerNew, 「新增一位」 answers that it is none of them;
    // choose is the caption of the button that takes the selection.
    TPersonForm(TComponent *owner, const String &prompt, std::vector<TPersonEntry> people, bool offerNew,
                const String &choose);

    TPersonAnswer Answer() const { return answer_; }
    // The person chosen, where Answer is Chosen.
    const TPersonEntry &Chosen() const;

private:
    std::vector<TPersonEntry> people_;
    TPersonAnswer answer_ = TPersonAnswer::Nobody;
    std::size_t chosen_ = 0;
};

// "2012-06-10", or 「未填出生日期」 where the birth date is not known.
String BirthText(const TPersonFacts &facts);
// 「男」, 「女」, or 「未填」 where the sex is not known.
String SexText(TSex sex);
// 「有 2 位名叫「林小美」的人，請選擇：」: the chooser's question for a shared name.
String SharedNamePrompt(const String &name, std::size_t count);
// How each of people is listed where they are listed by name: the name
// alone, or, where another of the list has the same name, the name with
// the birth date, and with the sex as well where that still does not tell
// them apart.
std::vector<String> PeopleListed(const std::vector<TPersonEntry> &people);
