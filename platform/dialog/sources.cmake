list(APPEND PLATFORM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DialogBuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogApi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogNavigation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessageBoxDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModalLoop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlatformStart.cpp
)
