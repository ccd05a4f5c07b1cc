list(APPEND PLATFORM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ChildProcess.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Codepage1252.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DefaultPrinter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileApi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormatApi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostFileName.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IniFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KernelFaults.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryApi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryBlocks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModuleApi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PathApi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileApi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileLocation.cpp
)
