list(APPEND PLATFORM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DeviceContext.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FallbackFaces.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Font.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FontCatalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GdiObjectTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PaperSize.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PdfPages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrinterJob.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PendingDrawing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrintFailureReport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RectList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Region.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SurfaceDC.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SurfacePainter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemColors.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextGlyphs.cpp
)
list(APPEND PLATFORM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GdiClipApi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GdiDrawApi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GdiObjectsApi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GdiPrintApi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GdiStateApi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GdiTextApi.cpp
)
