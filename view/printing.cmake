# Printing: the File Print command.
list(APPEND EDITOR_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PrintDocument.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DocumentPrinter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrintingBox.cpp
)
