	// a form
object	Form1	:	TForm1
		// inside
	Caption	=	'a'	
end	
