# A text for the distribution diskette: line ends made CR LF. The source must be plain ASCII,
# which code page 437 shows unchanged.   -DIN -DOUT
file(READ ${IN} text HEX)
if(text MATCHES "^(..)*[89a-f].")
  message(FATAL_ERROR "${IN}: only ASCII text goes on the DOS diskette as it is")
endif()
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
