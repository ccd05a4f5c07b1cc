# The document half of the text layer: documents and their files.
list(APPEND EDITOR_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DocumentBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DocumentFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavEditBuffer.cpp
)
