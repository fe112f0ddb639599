// The standard controls: label, one-line edit box, drop-down list, push
// button, radio button and group box.
#pragma once

#include "Controls.h"

class TLabel : public TControl
{
public:
    // With a parent given, the control is created inside it; so for every control.
    explicit TLabel(TComponent *owner, TControl *parent = nullptr);

    using TControl::Caption;
    using TControl::SetCaption;
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    // A one-line caption too long for the label ends in "…" instead of being
    // cut. Such a caption always starts at the window's leading edge, in the
    // direction of its own text, and its accessible name is the whole caption.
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

protected:
    void CaptionChanged() override;

private:
    void ShowCaption();

    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool endEllipsis_ = false;
    TControl *focusControl_ = nullptr;
};

class TEdit : public TControl
{
public:
    explicit TEdit(TComponent *owner, TControl *parent = nullptr);

    String Text() const;
    void SetText(const String &text);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    // Shown in grey while the box is empty: what will appear there, or what to type.
    String TextHint() const;
    void SetTextHint(const String &hint);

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

// A drop-down list of texts that the program fills, of which the user
// chooses one; the user types no text of their own (a letter typed jumps to
// the item it begins). Items show exactly as written: no mnemonic, markup
// or direction of the list's own is read into them.
class TComboBox : public TControl
{
public:
    explicit TComboBox(TComponent *owner, TControl *parent = nullptr);

    std::vector<String> Items() const;
    // Replaces the items, leaving none chosen.
    void SetItems(const std::vector<String> &items);
    // The chosen item, from 0, or -1 while none is.
    int ItemIndex() const;
    // -1 chooses none; an index past the items is a programming error.
    void SetItemIndex(int index);
    // The chosen item's text, empty while none is chosen.
    String Text() const;

    bool CanFocus() const override { return true; }
    void AdjustSize() override;
    static const TPropertyTable &Properties();
    static const char *ClassName() { return "TComboBox"; }

    // Raised when the user chooses another item, by the mouse, the keys, a
    // letter typed or assistive technology; never when the program sets the
    // items or the chosen one.
    TNotifyEvent OnChange;

private:
    bool settingItems_ = false; // the program is changing the items or the choice
};

class TButton : public TControl
{
public:
    explicit TButton(TComponent *owner, TControl *parent = nullptr);

    using TControl::Caption;
    using TControl::SetCaption;

    // Esc anywhere in the window presses a cancel button, as it closes a dialog.
    bool Cancel() const { return cancel_ != nullptr; }
    void SetCancel(bool cancel);
    // Enter (Return or the keypad's Enter) anywhere in the window presses a
    // default button, as it accepts a dialog, unless another button has the
    // focus, which Enter then presses.
    bool Default() const { return default_ != nullptr; }
    void SetDefault(bool isDefault);

    bool CanFocus() const override { return true; }
    static const TPropertyTable &Properties();
    static const char *ClassName() { return "TButton"; }

    TNotifyEvent OnClick;

protected:
    void CaptionChanged() override;

private:
    QObject *cancel_ = nullptr;  // the Esc shortcut of a cancel button
    QObject *default_ = nullptr; // the Enter shortcut of a default button
};

// Choosing a radio button clears the others of the same parent. Those radio
// buttons are together one stop in the tab order, as a group of choices is
// on every desktop: Tab reaches the chosen one, and the arrow keys move the
// choice. None need be chosen at first.
class TRadioButton : public TControl
{
public:
    explicit TRadioButton(TComponent *owner, TControl *parent = nullptr);

    using TControl::Caption;
    using TControl::SetCaption;
    bool Checked() const;
    void SetChecked(bool checked);

    bool CanFocus() const override { return true; }
    // The button keeps its designed place but is never lower than the
    // style's indicator or a line of its font, growing about its middle.
    void AdjustSize() override;
    static const TPropertyTable &Properties();
    static const char *ClassName() { return "TRadioButton"; }

    // Raised when the button becomes the chosen one, by the user or by the program.
    TNotifyEvent OnClick;

protected:
    void CaptionChanged() override;

private:
    // Leaves only the chosen button of the group to Tab, or every button
    // while none is chosen, of which the toolkit takes one.
    void UpdateTabStops();
};

class TGroupBox : public TControl
{
public:
    explicit TGroupBox(TComponent *owner, TControl *parent = nullptr);

    using TControl::Caption;
    using TControl::SetCaption;

    static const TPropertyTable &Properties();
    static const char *ClassName() { return "TGroupBox"; }

protected:
    void CaptionChanged() override;
};
