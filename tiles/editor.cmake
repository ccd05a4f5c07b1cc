list(APPEND EDITOR_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TavrinEditWindowMenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowChooser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/YWinNode.cpp
)
