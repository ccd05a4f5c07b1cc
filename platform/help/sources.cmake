list(APPEND PLATFORM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/HelpDocument.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WinHelpApi.cpp
)
