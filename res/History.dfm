// The window of a person's kept results. Positions and sizes are pixels at
// 96 pixels per inch; Width and Height of the form are its outer size.
object HistoryForm: THistoryForm
  Left = 0
  Top = 0
  Width = 708
  Height = 572
  Caption = '歷史紀錄'
  Color = clInactiveBorder
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = 11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  Position = poScreenCenter
  TextHeight = 13
  object HeadingLabel: TLabel
    Left = 16
    Top = 10
    Width = 668
    Height = 26
    AutoSize = False
    Caption = ''
    EllipsisPosition = epEndEllipsis
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clGreen
    Font.Height = 20
    Font.Name = '華康寶風體W4'
    Font.Style = []
  end
  object TableLabel: TLabel
    Left = 16
    Top = 42
    Width = 200
    Height = 17
    AutoSize = False
    Caption = '紀錄（新的在上）'
    FocusControl = ResultsGrid
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlue
    Font.Height = 13
    Font.Name = '華康竹風體W4'
    Font.Style = []
  end
  object ResultsGrid: TStringGrid
    Left = 16
    Top = 62
    Width = 668
    Height = 180
    ColCount = 6
    RowCount = 1
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = 12
    Font.Name = '華康竹風體W4'
    Font.Style = []
    TabOrder = 0
    OnMoreRows = ResultsGridMoreRows
  end
  object TrendLabel: TLabel
    Left = 16
    Top = 250
    Width = 200
    Height = 17
    AutoSize = False
    Caption = 'BMI 趨勢'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlue
    Font.Height = 13
    Font.Name = '華康竹風體W4'
    Font.Style = []
  end
  object TrendPicture: TPaintBox
    Left = 16
    Top = 270
    Width = 668
    Height = 200
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = 12
    Font.Name = '華康竹風體W4'
    Font.Style = []
    OnPaint = TrendPicturePaint
  end
  object StatusLabel: TLabel
    Left = 16
    Top = 476
    Width = 668
    Height = 17
    AutoSize = False
    Caption = ''
    EllipsisPosition = epEndEllipsis
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = 12
    Font.Name = '華康竹風體W4'
    Font.Style = []
  end
  object DeleteButton: TButton
    Left = 16
    Top = 500
    Width = 100
    Height = 30
    Caption = '刪除所選'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = 13
    Font.Name = '華康竹風體W4'
    Font.Style = []
    TabOrder = 1
    OnClick = DeleteButtonClick
  end
  object DeleteAllButton: TButton
    Left = 124
    Top = 500
    Width = 100
    Height = 30
    Caption = '全部刪除'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = 13
    Font.Name = '華康竹風體W4'
    Font.Style = []
    TabOrder = 2
    OnClick = DeleteAllButtonClick
  end
  object ExportButton: TButton
    Left = 232
    Top = 500
    Width = 120
    Height = 30
    Caption = '匯出 CSV…'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = 13
    Font.Name = '華康竹風體W4'
    Font.Style = []
    TabOrder = 3
    OnClick = ExportButtonClick
  end
  object CloseButton: TButton
    Left = 584
    Top = 500
    Width = 100
    Height = 30
    Cancel = True
    Caption = '關閉'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = 13
    Font.Name = '華康竹風體W4'
    Font.Style = []
    TabOrder = 4
    OnClick = CloseButtonClick
  end
end
