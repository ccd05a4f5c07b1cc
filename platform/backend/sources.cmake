list(APPEND PLATFORM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Backend.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeadlessBackend.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyboardLayout.cpp)
