object Form1: TForm1
  Font.Name.Size = 3
  Font. = 1
  .Font = 1
end
