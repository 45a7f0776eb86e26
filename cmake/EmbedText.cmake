# est03_embed_text(OUT_CPP NAMESPACE SYMBOL FILE): compiles a text file into a
# C++ string constant, so SQL scripts and templates ship inside the binaries
# byte for byte.
function(est03_embed_text out_cpp namespace symbol file)
  set(gen ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${gen}
    COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${gen} -DNS=${namespace} -DSYM=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedTextRun.cmake
    DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedTextRun.cmake
    VERBATIM)
  set(${out_cpp} ${gen} PARENT_SCOPE)
endfunction()
