# The editing view: the editing window, its scroll bars, its painting and its keyboard and mouse.
list(APPEND EDITOR_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DocumentWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavEditWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavEditWindowInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowScrollBar.cpp
)
