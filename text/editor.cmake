# The document half of the text layer: documents and their files, and the Text popup's dialogs.
list(APPEND EDITOR_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DocumentBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DocumentFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditJournal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FindDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GotoDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JournalRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JournalReplay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JournalSyncer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramCharacterBounds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecoveryFolder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReplaceDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavEditBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextDialog.cpp
)
