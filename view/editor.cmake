# The editing view: the editing window, its scroll bars, its painting and its keyboard and mouse,
# and the option commands with their dialogs.
list(APPEND EDITOR_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ClickCounter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DocumentWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EnvironmentDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OptionCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TabWidthDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavEditWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavEditWindowInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavEditWindowWheel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowScrollBar.cpp
)
