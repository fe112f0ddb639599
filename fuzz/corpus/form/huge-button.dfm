// A button of the largest size allowed whose text colour is not the
// desktop's: reading its face colour must not render the whole
// 32767 x 32767 button, a 4 GiB image.
object Form1: TForm1
object Label1: TLabel
end
object Label2: TLabel
end
object Label3: TLabel
end
object Label4: TLabel
end
object Label5: TLabel
end
object Label6: TLabel
end
object Label7: TLabel
end
object Label8: TLabel
end
object Label9: TLabel
end
object Label10: TLabel
end
object Label11: TLabel
end
object Label12: TLabel
end
object Label13: TLabel
end
object Label14: TLabel
end
object Label15: TLabel
end
object Label16: TLabel
end
object Label17: TLabel
end
object Label18: TLabel
end
object Edit1: TEdit
end
object Edit2: TEdit
end
object Edit3: TEdit
end
object Edit4: TEdit
end
object Edit5: TEdit
end
object Edit6: TEdit
end
object RadioButton1: TRadioButton
end
object RadioButton2: TRadioButton
end
object Button1: TButton
end
object Button3: TButton
end
object Button4: TButton
end
object GroupBox1: TGroupBox
end
object PaintBox1: TPaintBox
end
object Button2: TButton
Width = 32767
Height = 32767
Font.Color = clRed
end
end
