list(APPEND PLATFORM_SDL_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CaptionClicks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FramePacer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostScale.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecentRequests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RenderedImage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SdlBackend.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SdlKeyboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WaylandKeyboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WheelAmounts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/X11Connection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XkbPresses.cpp)
