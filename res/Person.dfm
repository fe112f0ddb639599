// The window in which the user chooses one of the people who share a name,
// or someone new. Positions and sizes are pixels at 96 pixels per inch;
// Width and Height of the form are its outer size.
object PersonForm: TPersonForm
  Left = 0
  Top = 0
  Width = 520
  Height = 300
  Caption = '選擇對象'
  Color = clInactiveBorder
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = 11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  Position = poScreenCenter
  TextHeight = 13
  object PromptLabel: TLabel
    Left = 16
    Top = 14
    Width = 480
    Height = 36
    AutoSize = False
    WordWrap = True
    Caption = ''
    FocusControl = PeopleGrid
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = 14
    Font.Name = '華康竹風體W4'
    Font.Style = []
  end
  object PeopleGrid: TStringGrid
    Left = 16
    Top = 54
    Width = 480
    Height = 150
    ColCount = 4
    RowCount = 1
    TabOrder = 0
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = 13
    Font.Name = '華康竹風體W4'
    Font.Style = []
  end
  object ChooseButton: TButton
    Left = 16
    Top = 218
    Width = 150
    Height = 30
    Caption = '選擇(&O)'
    Default = True
    TabOrder = 1
    OnClick = ChooseButtonClick
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = 13
    Font.Name = '華康竹風體W4'
    Font.Style = []
  end
  object NewButton: TButton
    Left = 176
    Top = 218
    Width = 150
    Height = 30
    Caption = '新增一位(&N)'
    TabOrder = 2
    OnClick = NewButtonClick
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = 13
    Font.Name = '華康竹風體W4'
    Font.Style = []
  end
  object CancelButton: TButton
    Left = 396
    Top = 218
    Width = 100
    Height = 30
    Cancel = True
    Caption = '取消'
    TabOrder = 3
    OnClick = CancelButtonClick
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = 13
    Font.Name = '華康竹風體W4'
    Font.Style = []
  end
end
