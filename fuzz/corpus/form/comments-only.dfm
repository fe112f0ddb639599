// nothing
   // but comments

