# The symbol icons, compiled into sorvane_ui as :/symbols/<folder>/<name>.svg.
file(GLOB_RECURSE SORVANE_SYMBOL_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_LIST_DIR}
  ${CMAKE_CURRENT_LIST_DIR}/*.svg)
list(TRANSFORM SORVANE_SYMBOL_FILES PREPEND resources/symbols/)
qt_add_resources(sorvane_ui sorvane_symbols PREFIX /symbols BASE resources/symbols FILES ${SORVANE_SYMBOL_FILES})
