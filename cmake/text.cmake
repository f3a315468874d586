# A text for Windows users: UTF-8 with a byte-order mark (so that every
# Notepad takes it as UTF-8) and CR LF line breaks. Either QUELLE, a UTF-8
# text with LF line breaks, or SEITE, a man page that groff sets as text.
# ZIEL: the file to write.
if(SEITE)
  execute_process(COMMAND ${GROFF} -man -Kutf8 -Tutf8 -P-cbou -t -rLL=78n ${SEITE}
                  OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
else()
  file(READ "${QUELLE}" text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE "${ZIEL}" "${bom}${text}")
