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
object Edit1: TEdit
end
object Edit2: TEdit
end
object Edit3: TEdit
end
object Button1: TButton
end
object GroupBox1: TGroupBox
end
object Button2: TButton
Width = 32767
Height = 32767
Font.Color = clRed
end
end
