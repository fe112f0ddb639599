// The main window of the body-mass index calculator, its handlers, and the
// values that the handlers keep for the rest of the run.
#pragma once

#include <memory>

#include "Application.h"
#include "Assessment.h"
#include "ExtCtrls.h"
#include "History.h"
#include "Judging.h"
#include "Records.h"
#include "StdCtrls.h"

class TForm1 : public TForm
{
public:
    // Published: the form definition fills these fields and binds these handlers by name.
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TLabel *Label3 = nullptr;
    TLabel *Label4 = nullptr;
    TLabel *Label5 = nullptr;
    TEdit *Edit1 = nullptr;
    TEdit *Edit2 = nullptr;
    TLabel *Label15 = nullptr;
    TLabel *Label16 = nullptr;
    TLabel *Label9 = nullptr;
    TEdit *Edit4 = nullptr;
    TLabel *Label10 = nullptr;
    TEdit *Edit5 = nullptr;
    TLabel *Label11 = nullptr;
    TLabel *Label12 = nullptr;
    TRadioButton *RadioButton1 = nullptr;
    TRadioButton *RadioButton2 = nullptr;
    TLabel *Label13 = nullptr;
    TEdit *Edit6 = nullptr;
    TLabel *Label14 = nullptr;
    TButton *Button1 = nullptr;
    TGroupBox *GroupBox1 = nullptr;
    TLabel *Label6 = nullptr;
    TLabel *Label7 = nullptr;
    TLabel *Label17 = nullptr;
    TPaintBox *PaintBox1 = nullptr;
    TButton *Button3 = nullptr;
    TButton *Button4 = nullptr;
    TLabel *Label18 = nullptr;
    TLabel *Label8 = nullptr;
    TEdit *Edit3 = nullptr;
    TButton *Button2 = nullptr;

    void FormActivate(TObject *Sender);
    void Button2Click(TObject *Sender);
    void Button1Click(TObject *Sender);
    void Edit1Change(TObject *Sender);
    void PaintBox1Paint(TObject *Sender);
    void Button3Click(TObject *Sender);
    void Button4Click(TObject *Sender);

    explicit TForm1(TComponent *Owner);
    ~TForm1() override;

private:
    void ShowUserName();
    void ShowResult(int heightCm, int weightKg);
    void ShowRefusal();
    void ClearResult();
    TSex ChosenSex() const;
    // The confirmed name as it is shown and kept: as typed, without the
    // white space around it; empty where the user gave no name of their own.
    String ShownName() const;
    // Says why the name keeps nothing, or returns false for a name that does.
    bool RefuseUnnamed(const String &what);
    void Say(const String &line);
    TRecordStore &Store();
    // Settles whom the results are kept for, once: the one person of the
    // name, or, where several share it, the one the user chooses or someone
    // new. False while the user has chosen nobody; then nothing is filled
    // in or kept, and the next keep or look asks again.
    bool ResolvePerson();
    // The person settled on; with make, one made for the name where the
    // record does not hold them yet; 0 where there is none.
    long long UserPerson(bool make);
    // Follows the person through what the record window did to them: a
    // new name is shown, a merge moves on to the person merged into, and
    // a deletion leaves the person to be settled again.
    void FollowPerson(const THistoryForm &history);
    // Fills the age and sex from what the record knows of the person,
    // where it knows something new since the last filling.
    void FillFromRecord();

    // What the band picture shows, while it is shown, and whom it is of.
    TAssessment shown_;
    long long shownHeightTenths_ = 0;
    long long shownWeightTenths_ = 0;
    TPerson shownPerson_;
    // What the record knew of the confirmed name when the entries were
    // last filled from it, and the age filled in then.
    TPersonFacts filledFacts_;
    std::optional<TAge> filledAge_;
    // Whom the results are kept for: the record's id of the person, or,
    // with newPerson_, someone the record does not hold yet, made at the
    // first keep; neither while the person is not settled.
    long long personId_ = 0;
    bool newPerson_ = false;
    // Each person's kept results, opened when first used.
    std::unique_ptr<TRecordStore> store_;
};

extern TForm1 *Form1;

// The name that the user confirmed, and the last body-mass index computed.
extern String UserName;
extern double BMIValue;

// The body-mass index for a height in whole centimetres and a weight in whole
// kilograms, both greater than zero: weight / (height / 100)^2, with every
// intermediate result in 80-bit extended precision and the result rounded
// to double once.
double BodyMassIndex(int heightCm, int weightKg);
