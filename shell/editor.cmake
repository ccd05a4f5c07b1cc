list(APPEND EDITOR_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DesktopKeys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorTabs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileChooser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListChooser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrimarySelection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PtrList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PtrListIter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsRecord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavrinEdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavrinEditClipboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavrinEditFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavrinEditMenus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavrinEditRecovery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavrinEditStartup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavrinEditSearch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavrinEditTiles.cpp
)

# An installed program finds its data folder from its own: the same relative path under any prefix.
include(GNUInstallDirs)
file(RELATIVE_PATH TAVRIN_DATA_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
    ${CMAKE_INSTALL_FULL_DATADIR}/tavedit)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/ProgramFiles.cpp PROPERTIES
    COMPILE_DEFINITIONS "TAVRIN_DATA_FROM_PROGRAM=\"${TAVRIN_DATA_FROM_PROGRAM}\"")
