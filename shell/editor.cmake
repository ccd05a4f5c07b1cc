list(APPEND EDITOR_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EditorTabs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileChooser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PtrList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PtrListIter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsRecord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavrinEdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavrinEditFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavrinEditMenus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavrinEditSearch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavrinEditTiles.cpp
)
