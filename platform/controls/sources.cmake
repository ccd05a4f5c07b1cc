list(APPEND PLATFORM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ButtonControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ControlBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ControlClasses.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ControlPaint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ControlPainting.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FontDC.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LabelText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListBoxControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StaticControl.cpp
)
