# Alarm web push: forwards temperature alarms to an operator's notification service over
# HTTPS (its own small target: only Qt Network beside the settings).
find_package(Qt5 5.15 REQUIRED COMPONENTS Core Network)
add_library(client_webpush STATIC
    SingaporeWebPush.cpp SingaporeWebPush.h
    WebPushSettings.cpp WebPushSettings.h)
target_include_directories(client_webpush PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(client_webpush PUBLIC client_settings client_devicedata Qt5::Core Qt5::Network)

# Embedded web pages over QtWebEngine. Only the browser engine module links QtWebEngine; the
# pages open it on their first navigation, so the client does not load the engine's
# libraries at every start.
find_package(Qt5 5.15 REQUIRED COMPONENTS WebEngineWidgets)
add_library(moravel_browser_engine MODULE BrowserEngineModule.cpp BrowserEngineModule.h)
target_link_libraries(moravel_browser_engine PRIVATE Qt5::Core Qt5::Widgets Qt5::WebEngineWidgets)
set_target_properties(moravel_browser_engine PROPERTIES CXX_VISIBILITY_PRESET hidden AUTOUIC OFF AUTORCC OFF)
add_library(client_webpages STATIC
    BrowserEngineModule.h
    BrowserView.cpp BrowserView.h
    WebEngineSetup.cpp WebEngineSetup.h
    WidgetWebPage.cpp WidgetWebPage.h
    WidgetWebPageIE.cpp WidgetWebPageIE.h WidgetWebPageIE.ui)
target_include_directories(client_webpages PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(client_webpages PRIVATE MORAVEL_BROWSER_ENGINE_MODULE="$<TARGET_FILE:moravel_browser_engine>")
target_link_libraries(client_webpages PUBLIC client_common Qt5::Core Qt5::Widgets PRIVATE moravel_platform)
add_dependencies(client_webpages moravel_browser_engine)

# The partner platform's HTTP client.
add_library(client_partnerhttp STATIC HttpPelmora.cpp HttpPelmora.h)
target_include_directories(client_partnerhttp PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(client_partnerhttp PUBLIC Qt5::Core Qt5::Network)
