# Alarm web push: forwards temperature alarms to an operator's notification service over
# HTTPS (its own small target: only Qt Network beside the settings).
find_package(Qt5 5.15 REQUIRED COMPONENTS Core Network)
add_library(client_webpush STATIC
    SingaporeWebPush.cpp SingaporeWebPush.h
    WebPushSettings.cpp WebPushSettings.h)
target_include_directories(client_webpush PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(client_webpush PUBLIC client_settings client_devicedata Qt5::Core Qt5::Network)

# Embedded web pages over QtWebEngine: kept in their own target so only the programs that
# show them link the browser engine.
find_package(Qt5 5.15 REQUIRED COMPONENTS WebEngineWidgets)
add_library(client_webpages STATIC
    BrowserView.cpp BrowserView.h
    WebEngineSetup.cpp WebEngineSetup.h
    WidgetWebPage.cpp WidgetWebPage.h
    WidgetWebPageIE.cpp WidgetWebPageIE.h WidgetWebPageIE.ui)
target_include_directories(client_webpages PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(client_webpages PUBLIC client_common Qt5::Core Qt5::Widgets Qt5::WebEngineWidgets)

# The partner platform's HTTP client.
add_library(client_partnerhttp STATIC HttpPelmora.cpp HttpPelmora.h)
target_include_directories(client_partnerhttp PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(client_partnerhttp PUBLIC Qt5::Core Qt5::Network)
