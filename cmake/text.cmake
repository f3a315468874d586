# A text for Windows users: UTF-8 with a byte-order mark (so that every
# Notepad takes it as UTF-8) and CR LF line breaks. Either QUELLE, a UTF-8
# text with LF line breaks, or SEITE, a man page that groff sets as text.
# ZIEL: the file to write. OHNE_KENNUNG: no byte-order mark (a text in ASCII).
if(SEITE)
  # without hyphens and flush left, so that a search for a word finds it
  # and no line has gaps
  file(WRITE "${ZIEL}.vorspann" ".ad l\n.ss 12 0\n")
  execute_process(COMMAND ${GROFF} -man -Kutf8 -Tutf8 -P-cbou -t -rLL=78n -rHY=0 "${ZIEL}.vorspann" ${SEITE}
                  OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${ZIEL}.vorspann")
else()
  file(READ "${QUELLE}" text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
if(OHNE_KENNUNG)
  set(bom "")
endif()
file(WRITE "${ZIEL}" "${bom}${text}")
