// The standard controls: label, one-line edit box, push button and group box.
#pragma once

#include "Controls.h"

class TLabel : public TControl
{
public:
    // With a parent given, the control is created inside it.
    explicit TLabel(TComponent *Owner, TControl *Parent = nullptr);

    const String &Caption() const { return caption_; }
    void SetCaption(const String &caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    // A one-line caption too long for the label ends in "…" instead of being cut.
    bool EndEllipsis() const { return endEllipsis_; }
    void SetEndEllipsis(bool endEllipsis);
    // The control that the label names: its accessible name comes from the
    // caption, and the caption's mnemonic moves the focus to it.
    TControl *FocusControl() const { return focusControl_; }
    void SetFocusControl(TControl *control);

    void SetBounds(int left, int top, int width, int height) override;
    void AdjustSize() override;
    static const TPropertyTable &Properties();
    static const char *ClassName() { return "TLabel"; }

private:
    void ShowCaption();

    String caption_;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool endEllipsis_ = false;
    TControl *focusControl_ = nullptr;
};

class TEdit : public TControl
{
public:
    explicit TEdit(TComponent *Owner, TControl *Parent = nullptr);

    String Text() const;
    void SetText(const String &text);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);

    bool CanFocus() const override { return true; }
    void AdjustSize() override;
    static const TPropertyTable &Properties();
    static const char *ClassName() { return "TEdit"; }

    // Raised whenever the text changes, by the user or by the program.
    TNotifyEvent OnChange;

private:
    bool autoSize_ = true;
    bool settingText_ = false; // the program is setting the text
    String text_;              // the text that the program last saw
};

class TButton : public TControl
{
public:
    explicit TButton(TComponent *Owner, TControl *Parent = nullptr);

    const String &Caption() const { return caption_; }
    void SetCaption(const String &caption);

    bool CanFocus() const override { return true; }
    static const TPropertyTable &Properties();
    static const char *ClassName() { return "TButton"; }

    TNotifyEvent OnClick;

private:
    String caption_;
};

class TGroupBox : public TControl
{
public:
    explicit TGroupBox(TComponent *Owner, TControl *Parent = nullptr);

    const String &Caption() const { return caption_; }
    void SetCaption(const String &caption);

    static const TPropertyTable &Properties();
    static const char *ClassName() { return "TGroupBox"; }

private:
    String caption_;
};
