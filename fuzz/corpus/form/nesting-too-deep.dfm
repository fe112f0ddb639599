object G0: TGroupBox
object G1: TGroupBox
object G2: TGroupBox
object G3: TGroupBox
object G4: TGroupBox
object G5: TGroupBox
object G6: TGroupBox
object G7: TGroupBox
object G8: TGroupBox
object G9: TGroupBox
object G10: TGroupBox
object G11: TGroupBox
object G12: TGroupBox
object G13: TGroupBox
object G14: TGroupBox
object G15: TGroupBox
object G16: TGroupBox
object G17: TGroupBox
object G18: TGroupBox
object G19: TGroupBox
object G20: TGroupBox
object G21: TGroupBox
object G22: TGroupBox
object G23: TGroupBox
object G24: TGroupBox
object G25: TGroupBox
object G26: TGroupBox
object G27: TGroupBox
object G28: TGroupBox
object G29: TGroupBox
object G30: TGroupBox
object G31: TGroupBox
object G32: TGroupBox
object G33: TGroupBox
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
