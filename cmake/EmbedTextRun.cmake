file(READ ${IN} content)
file(WRITE ${OUT} "// Generated from ${IN}; do not edit.\n#include <string_view>\nnamespace ${NS} {\nextern const std::string_view ${SYM};\nconst std::string_view ${SYM} = R\"est03embed(${content})est03embed\";\n}\n")
