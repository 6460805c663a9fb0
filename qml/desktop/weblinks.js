.pragma library

// The maker's web pages, formed from the application's organisation domain.
function makerSite() {
    return "https://www." + Qt.application.domain
}

function downloadsPage() {
    return makerSite() + "/downloads"
}
