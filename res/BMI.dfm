// The main window. Positions and sizes are pixels at 96 pixels per inch;
// Width and Height of the form are its outer size, frame included; a font's
// Height is its character height in pixels.
object Form1: TForm1
  Left = 730
  Top = 15
  Width = 543
  Height = 788
  Caption = 'Form1'
  Color = clInactiveBorder
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = 11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OnActivate = FormActivate
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 40
    Top = 16
    Width = 457
    Height = 75
    AutoSize = False
    Caption = 'BIM Caculator'
    Font.Charset = BALTIC_CHARSET
    Font.Color = clMaroon
    Font.Height = 67
    Font.Name = '華康竹風體W4'
    Font.Style = []
  end
  object Label2: TLabel
    Left = 24
    Top = 104
    Width = 489
    Height = 49
    AutoSize = False
    Caption = '身體質量指數(Body Mass Index，縮寫ＢＭＩ)，其計算公式如下：'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = 20
    Font.Name = '華康竹風體W4'
    Font.Style = []
    WordWrap = True
  end
  object Label3: TLabel
    Left = 64
    Top = 168
    Width = 249
    Height = 24
    AutoSize = False
    Caption = 'BMI=體重(KG)/身高(M/2)'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clGradientActiveCaption
    Font.Height = 20
    Font.Name = '華康竹風體W4'
    Font.Style = []
  end
  object Label4: TLabel
    Left = 48
    Top = 216
    Width = 89
    Height = 17
    AutoSize = False
    Caption = '請輸入身高：'
    FocusControl = Edit1
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlue
    Font.Height = 13
    Font.Name = '華康竹風體W4'
    Font.Style = []
  end
  object Label5: TLabel
    Left = 48
    Top = 256
    Width = 89
    Height = 17
    AutoSize = False
    Caption = '請輸入體重：'
    FocusControl = Edit2
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlue
    Font.Height = 13
    Font.Name = '華康竹風體W4'
    Font.Style = []
  end
  object Edit1: TEdit
    Left = 144
    Top = 216
    Width = 329
    Height = 19
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = 11
    Font.Name = '華康竹風體W4'
    Font.Style = []
    Hint = '單位：公分'
    TabOrder = 0
    Text = '0'
    OnChange = Edit1Change
  end
  object Edit2: TEdit
    Left = 144
    Top = 256
    Width = 329
    Height = 19
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = 11
    Font.Name = '華康竹風體W4'
    Font.Style = []
    Hint = '單位：公斤'
    TabOrder = 1
    Text = '0'
    OnChange = Edit1Change
  end
  object Button1: TButton
    Left = 208
    Top = 280
    Width = 129
    Height = 41
    Caption = '分析'
    Font.Charset = GB2312_CHARSET
    Font.Color = clMaroon
    Font.Height = 20
    Font.Name = '華康竹風體W4'
    Font.Style = []
    TabOrder = 2
    OnClick = Button1Click
  end
  object GroupBox1: TGroupBox
    Left = 48
    Top = 344
    Width = 433
    Height = 369
    Caption = '分析結果'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = 11
    Font.Name = '華康竹風體W4'
    Font.Style = []
    TabOrder = 3
    object Label6: TLabel
      Left = 24
      Top = 16
      Width = 385
      Height = 52
      AutoSize = False
      Caption = '姓名提示預設'
      EllipsisPosition = epEndEllipsis
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clGreen
      Font.Height = 40
      Font.Name = '華康寶風體W4'
      Font.Style = []
      Visible = False
    end
    object Label7: TLabel
      Left = 104
      Top = 72
      Width = 220
      Height = 40
      Caption = 'BIM提示預設'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clRed
      Font.Height = 40
      Font.Name = '華康寶風體W4'
      Font.Style = []
      Hint = '成人 BMI 分類依衛生福利部國民健康署標準，適用於 18 歲以上成人'
      Visible = False
    end
    object PaintBox1: TPaintBox
      Left = 16
      Top = 168
      Width = 401
      Height = 160
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = 12
      Font.Name = '華康竹風體W4'
      Font.Style = []
      Visible = False
      OnPaint = PaintBox1Paint
    end
    object Label8: TLabel
      Left = 16
      Top = 136
      Width = 81
      Height = 25
      AutoSize = False
      Caption = '分析結果'
      FocusControl = Edit3
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clGradientActiveCaption
      Font.Height = 17
      Font.Name = '華康竹風體W4'
      Font.Style = []
      Visible = False
    end
    object Edit3: TEdit
      Left = 8
      Top = 124
      Width = 417
      Height = 30
      AutoSize = False
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = 12
      Font.Name = '華康竹風體W4'
      Font.Style = []
      Hint = '成人 BMI 分類依衛生福利部國民健康署標準，適用於 18 歲以上成人'
      ReadOnly = True
      TabOrder = 0
    end
  end
  object Button2: TButton
    Left = 460
    Top = 723
    Width = 65
    Height = 22
    Caption = '結束程式'
    TabOrder = 4
    OnClick = Button2Click
  end
end
