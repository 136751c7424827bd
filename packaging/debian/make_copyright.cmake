# Writes the package's machine-readable copyright file: the header with its file groups, then
# each licence's full text as a stand-alone paragraph, indented by one space and with a lone
# "." for an empty line, as the format asks.
# Usage: cmake -D HEADER=... -D CODE_LICENSE=... -D ART_LICENSE=... -D OUTPUT=... -P this

function(licence_paragraph name file skipped_lines result)
    file(READ ${file} text)
    while(skipped_lines GREATER 0)
        string(FIND "${text}" "\n" end)
        math(EXPR start "${end} + 1")
        string(SUBSTRING "${text}" ${start} -1 text)
        math(EXPR skipped_lines "${skipped_lines} - 1")
    endwhile()
    string(REGEX REPLACE "\n+$" "" text "${text}")
    string(REPLACE "\n" "\n " text " ${text}")
    # Replaced twice, since two empty lines in a row share the newline between them.
    string(REPLACE "\n \n" "\n .\n" text "${text}")
    string(REPLACE "\n \n" "\n .\n" text "${text}")
    set(${result} "License: ${name}\n${text}\n" PARENT_SCOPE)
endfunction()

file(READ ${HEADER} header)
# LICENSE opens with the licence's title and the copyright line, which the header's file
# groups already state.
licence_paragraph(Expat ${CODE_LICENSE} 4 code)
licence_paragraph(CC-BY-4.0 ${ART_LICENSE} 0 art)
file(WRITE ${OUTPUT} "${header}\n${code}\n${art}")
