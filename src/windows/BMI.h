// The main window of the body-mass index calculator, its handlers, and the
// values that the handlers keep for the rest of the run.
#pragma once

#include <memory>

#include "Application.h"
#include "Assessment.h"
#include "ExtCtrls.h"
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
    // Says why the name keeps nothing, or returns false for a name that does.
    bool RefuseUnnamed(const String &what);
    void Say(const String &line);
    TRecordStore &Store();
    // The person the confirmed name keeps results for: the first the record
    // holds of that name, or, with make, one made for it; 0 where there is
    // none.
    long long UserPerson(bool make);
    // Fills the age and sex from what the record knows of the confirmed
    // name, where it knows something new since the last filling.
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
