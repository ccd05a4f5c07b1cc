list(APPEND PLATFORM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CommDlgError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommonDialogBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogPlacement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DirectoryListing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileDialogApi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileFilters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileNameRecord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileNameRequest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FilePattern.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FontDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FontDialogApi.cpp
)
