#include "privacy/privacy_texts.h"

#include <utility>

namespace {

using Language = PrivacyLocalizator::Language;
using TextMap = PrivacyLocalizator::TextMap;

// Both consent windows look this text up by a literal of their own, so a changed string must be
// changed there too. Plain constexpr pointers need no run-time initialisation, so the maps can be
// built while other statics are still being set up.
constexpr const char* kLoading = "PrivacyPolicy.Loading";
constexpr const char* kPolicyText = "PrivacyPolicy.PolicyText";
// The spelling is part of the key: both windows ask for exactly this string.
constexpr const char* kLostConnection = "PrivacyPolicy.LostIntenetConnection";
constexpr const char* kPolicyButton = "PrivacyPolicy.PolicyButton";
constexpr const char* kCheckConnection = "PrivacyPolicy.CheckConnection";
constexpr const char* kApply = "PrivacyPolicy.Apply";
// This key and the two below it have entries in English, Russian, Spanish, Italian, German,
// Portuguese and French alone.
constexpr const char* kPersonalAds = "PrivacyPolicy.PersonalAds";
constexpr const char* kDeniedWindow = "PrivacyPolicy.Denied.Window";
constexpr const char* kDecline = "PrivacyPolicy.Decline";

// In the policy line the words of "privacy policy" carry the label's italic bold markup.

TextMap English() {
    // Adjacent literals join into one string, so the first half of a split text ends in a space;
    // without it the connection text would run on as "Use.Internet".
    return {
        {kLoading, "Loading..."},
        {kPolicyText, "I have read and accept the <i><b>privacy policy</b></i>"},
        {kLostConnection,
         "For the first start of application, you must accept the actual Terms of Use. "
         "Internet connection required"},
        {kPolicyButton, "Privacy Policy"},
        {kCheckConnection, "Check connection"},
        {kApply, "Accept"},
        {kPersonalAds, "Allow personalized ads"},
        {kDeniedWindow,
         "Warning: you will not be able to use the application if you decline! Continue?"},
        {kDecline, "Decline"},
    };
}

// Small а to я lie 0x20 above their capitals, so UpperCase turns Принять into ПРИНЯТЬ; р, for one,
// goes from 0x440 to 0x420.
TextMap Russian() {
    return {
        {kLoading, "Идет загрузка..."},
        {kPolicyText, "Я ознакомился с политикой конфиденциальности и принимаю ее условия"},
        {kLostConnection,
         "При первом запуске приложения необходимо согласиться с актуальными Правилами "
         "использования. Необходимо подключение к интернету."},
        {kPolicyButton, "Политика конфиденциальности"},
        {kCheckConnection, "Проверить подключение"},
        {kApply, "Принять"},
        {kPersonalAds, "Разрешить показ персонализированной рекламы"},
        {kDeniedWindow,
         "Предупреждение: Вы не сможете использовать приложение при отказе! Продолжить?"},
        {kDecline, "Отказаться"},
    };
}

TextMap Azerbaijani() {
    return {
        {kLoading, "Yüklənir..."},
        {kPolicyText, "<i><b>Məxfilik siyasəti</b></i> ilə tanış oldum və onu qəbul edirəm"},
        {kLostConnection,
         "Tətbiqi ilk dəfə işə saldıqda qüvvədə olan İstifadə Qaydalarını qəbul etməlisiniz. "
         "İnternet bağlantısı tələb olunur"},
        {kPolicyButton, "Məxfilik siyasəti"},
        {kCheckConnection, "Bağlantını yoxla"},
        {kApply, "Qəbul et"},
        {kPersonalAds, "Fərdiləşdirilmiş reklamlara icazə ver"},
        {kDeniedWindow,
         "Xəbərdarlıq: imtina etsəniz, tətbiqdən istifadə edə bilməyəcəksiniz! Davam edilsin?"},
        {kDecline, "İmtina et"},
    };
}

TextMap Arabic() {
    return {
        {kLoading, "جارٍ التحميل..."},
        {kPolicyText, "لقد قرأت <i><b>سياسة الخصوصية</b></i> وأوافق عليها"},
        {kLostConnection,
         "عند تشغيل التطبيق لأول مرة، يجب الموافقة على شروط الاستخدام الحالية. "
         "يلزم الاتصال بالإنترنت"},
        {kPolicyButton, "سياسة الخصوصية"},
        {kCheckConnection, "التحقق من الاتصال"},
        {kApply, "قبول"},
        {kPersonalAds, "السماح بالإعلانات المخصصة"},
        {kDeniedWindow, "تحذير: لن تتمكن من استخدام التطبيق إذا رفضت! هل تريد المتابعة؟"},
        {kDecline, "رفض"},
    };
}

TextMap Hungarian() {
    return {
        {kLoading, "Betöltés..."},
        {kPolicyText, "Elolvastam és elfogadom az <i><b>adatvédelmi irányelveket</b></i>"},
        {kLostConnection,
         "Az alkalmazás első indításakor el kell fogadnia a hatályos Felhasználási "
         "feltételeket. Internetkapcsolat szükséges"},
        {kPolicyButton, "Adatvédelmi irányelvek"},
        {kCheckConnection, "Kapcsolat ellenőrzése"},
        {kApply, "Elfogadom"},
        {kPersonalAds, "Személyre szabott hirdetések engedélyezése"},
        {kDeniedWindow,
         "Figyelem: ha elutasítja, nem fogja tudni használni az alkalmazást! Folytatja?"},
        {kDecline, "Elutasítom"},
    };
}

TextMap Vietnamese() {
    return {
        {kLoading, "Đang tải..."},
        {kPolicyText, "Tôi đã đọc và chấp nhận <i><b>chính sách quyền riêng tư</b></i>"},
        {kLostConnection,
         "Khi khởi động ứng dụng lần đầu, bạn phải chấp nhận Điều khoản sử dụng hiện hành. "
         "Cần có kết nối Internet"},
        {kPolicyButton, "Chính sách quyền riêng tư"},
        {kCheckConnection, "Kiểm tra kết nối"},
        {kApply, "Chấp nhận"},
        {kPersonalAds, "Cho phép quảng cáo được cá nhân hóa"},
        {kDeniedWindow, "Cảnh báo: bạn sẽ không thể sử dụng ứng dụng nếu từ chối! Tiếp tục?"},
        {kDecline, "Từ chối"},
    };
}

TextMap Greek() {
    return {
        {kLoading, "Φόρτωση..."},
        {kPolicyText, "Διάβασα και αποδέχομαι την <i><b>πολιτική απορρήτου</b></i>"},
        {kLostConnection,
         "Για την πρώτη εκκίνηση της εφαρμογής πρέπει να αποδεχτείτε τους ισχύοντες Όρους "
         "χρήσης. Απαιτείται σύνδεση στο διαδίκτυο"},
        {kPolicyButton, "Πολιτική απορρήτου"},
        {kCheckConnection, "Έλεγχος σύνδεσης"},
        {kApply, "Αποδοχή"},
        {kPersonalAds, "Να επιτρέπονται εξατομικευμένες διαφημίσεις"},
        {kDeniedWindow,
         "Προειδοποίηση: αν αρνηθείτε, δεν θα μπορείτε να χρησιμοποιήσετε την εφαρμογή! Συνέχεια;"},
        {kDecline, "Απόρριψη"},
    };
}

TextMap Hebrew() {
    return {
        {kLoading, "טוען..."},
        {kPolicyText, "קראתי את <i><b>מדיניות הפרטיות</b></i> ואני מסכים/ה לתנאיה"},
        {kLostConnection,
         "בהפעלה הראשונה של האפליקציה יש לאשר את תנאי השימוש העדכניים. נדרש חיבור לאינטרנט"},
        {kPolicyButton, "מדיניות פרטיות"},
        {kCheckConnection, "בדיקת חיבור"},
        {kApply, "אישור"},
        {kPersonalAds, "אפשר מודעות מותאמות אישית"},
        {kDeniedWindow, "אזהרה: אם תסרב/י, לא ניתן יהיה להשתמש באפליקציה! להמשיך?"},
        {kDecline, "דחייה"},
    };
}

TextMap Indonesian() {
    return {
        {kLoading, "Memuat..."},
        {kPolicyText, "Saya telah membaca dan menyetujui <i><b>kebijakan privasi</b></i>"},
        {kLostConnection,
         "Untuk menjalankan aplikasi pertama kali, Anda harus menyetujui Ketentuan Penggunaan "
         "yang berlaku. Memerlukan koneksi internet"},
        {kPolicyButton, "Kebijakan Privasi"},
        {kCheckConnection, "Periksa koneksi"},
        {kApply, "Terima"},
        {kPersonalAds, "Izinkan iklan yang dipersonalisasi"},
        {kDeniedWindow,
         "Peringatan: Anda tidak akan dapat menggunakan aplikasi jika menolak! Lanjutkan?"},
        {kDecline, "Tolak"},
    };
}

// The opening marks ¡ and ¿ stand where the exclamation or the question begins, not at the start
// of the string: the warning has its ¡ after "Atención:".
TextMap Spanish() {
    return {
        {kLoading, "Cargando..."},
        {kPolicyText, "He leído y acepto la <i><b>política de privacidad</b></i>"},
        {kLostConnection,
         "Para iniciar la aplicación por primera vez, debes aceptar las Condiciones de uso "
         "vigentes. Se requiere conexión a internet"},
        {kPolicyButton, "Política de privacidad"},
        {kCheckConnection, "Comprobar conexión"},
        {kApply, "Aceptar"},
        {kPersonalAds, "Permitir anuncios personalizados"},
        {kDeniedWindow, "Atención: ¡si rechazas, no podrás usar la aplicación! ¿Continuar?"},
        {kDecline, "Rechazar"},
    };
}

// The article l' stays outside the tags with no space before them, because it elides onto
// informativa.
TextMap Italian() {
    return {
        {kLoading, "Caricamento..."},
        {kPolicyText, "Ho letto e accetto l'<i><b>informativa sulla privacy</b></i>"},
        {kLostConnection,
         "Al primo avvio dell'applicazione è necessario accettare i Termini di utilizzo in "
         "vigore. È richiesta una connessione a Internet"},
        {kPolicyButton, "Informativa sulla privacy"},
        {kCheckConnection, "Verifica connessione"},
        {kApply, "Accetta"},
        {kPersonalAds, "Consenti annunci personalizzati"},
        {kDeniedWindow, "Attenzione: se rifiuti non potrai usare l'applicazione! Continuare?"},
        {kDecline, "Rifiuta"},
    };
}

TextMap ChineseSimplified() {
    return {
        {kLoading, "正在加载..."},
        {kPolicyText, "我已阅读并接受<i><b>隐私政策</b></i>"},
        {kLostConnection, "首次启动应用时，您必须接受现行的使用条款。需要连接互联网"},
        {kPolicyButton, "隐私政策"},
        {kCheckConnection, "检查网络连接"},
        {kApply, "接受"},
        {kPersonalAds, "允许个性化广告"},
        {kDeniedWindow, "警告：如果拒绝，您将无法使用本应用！是否继续？"},
        {kDecline, "拒绝"},
    };
}

TextMap ChineseTraditional() {
    return {
        {kLoading, "載入中..."},
        {kPolicyText, "我已閱讀並接受<i><b>隱私權政策</b></i>"},
        {kLostConnection, "首次啟動應用程式時，您必須接受現行的使用條款。需要網際網路連線"},
        {kPolicyButton, "隱私權政策"},
        {kCheckConnection, "檢查網路連線"},
        {kApply, "接受"},
        {kPersonalAds, "允許個人化廣告"},
        {kDeniedWindow, "警告：如果拒絕，您將無法使用本應用程式！是否繼續？"},
        {kDecline, "拒絕"},
    };
}

TextMap Korean() {
    return {
        {kLoading, "로딩 중..."},
        {kPolicyText, "<i><b>개인정보 처리방침</b></i>을 읽었으며 이에 동의합니다"},
        {kLostConnection,
         "앱을 처음 실행하려면 현행 이용약관에 동의해야 합니다. 인터넷 연결이 필요합니다"},
        {kPolicyButton, "개인정보 처리방침"},
        {kCheckConnection, "연결 확인"},
        {kApply, "동의"},
        {kPersonalAds, "맞춤형 광고 허용"},
        {kDeniedWindow, "경고: 거부하면 앱을 사용할 수 없습니다! 계속하시겠습니까?"},
        {kDecline, "거부"},
    };
}

TextMap Latvian() {
    return {
        {kLoading, "Ielādē..."},
        {kPolicyText, "Esmu izlasījis un piekrītu <i><b>privātuma politikai</b></i>"},
        {kLostConnection,
         "Pirmo reizi palaižot lietotni, jums jāpiekrīt spēkā esošajiem Lietošanas "
         "noteikumiem. Nepieciešams interneta savienojums"},
        {kPolicyButton, "Privātuma politika"},
        {kCheckConnection, "Pārbaudīt savienojumu"},
        {kApply, "Piekrist"},
        {kPersonalAds, "Atļaut personalizētas reklāmas"},
        {kDeniedWindow,
         "Brīdinājums: ja atteiksieties, jūs nevarēsiet izmantot lietotni! Turpināt?"},
        {kDecline, "Atteikties"},
    };
}

TextMap Lithuanian() {
    return {
        {kLoading, "Įkeliama..."},
        {kPolicyText, "Perskaičiau <i><b>privatumo politiką</b></i> ir su ja sutinku"},
        {kLostConnection,
         "Pirmą kartą paleidžiant programėlę būtina sutikti su galiojančiomis Naudojimo "
         "sąlygomis. Reikalingas interneto ryšys"},
        {kPolicyButton, "Privatumo politika"},
        {kCheckConnection, "Tikrinti ryšį"},
        {kApply, "Sutinku"},
        {kPersonalAds, "Leisti suasmenintas reklamas"},
        {kDeniedWindow, "Įspėjimas: jei atsisakysite, negalėsite naudotis programėle! Tęsti?"},
        {kDecline, "Atsisakau"},
    };
}

// The participle gelesen closes the clause after the noun, so the words on both sides of the tags
// have to change together.
TextMap German() {
    return {
        {kLoading, "Wird geladen..."},
        {kPolicyText, "Ich habe die <i><b>Datenschutzerklärung</b></i> gelesen und akzeptiere sie"},
        {kLostConnection,
         "Beim ersten Start der App müssen Sie die aktuellen Nutzungsbedingungen akzeptieren. "
         "Internetverbindung erforderlich"},
        {kPolicyButton, "Datenschutzerklärung"},
        {kCheckConnection, "Verbindung prüfen"},
        {kApply, "Akzeptieren"},
        {kPersonalAds, "Personalisierte Werbung erlauben"},
        {kDeniedWindow, "Achtung: Wenn Sie ablehnen, können Sie die App nicht nutzen! Fortfahren?"},
        {kDecline, "Ablehnen"},
    };
}

TextMap Dutch() {
    return {
        {kLoading, "Laden..."},
        {kPolicyText, "Ik heb het <i><b>privacybeleid</b></i> gelezen en ga ermee akkoord"},
        {kLostConnection,
         "Bij de eerste start van de app moet je akkoord gaan met de geldende "
         "Gebruiksvoorwaarden. Internetverbinding vereist"},
        {kPolicyButton, "Privacybeleid"},
        {kCheckConnection, "Verbinding controleren"},
        {kApply, "Accepteren"},
        {kPersonalAds, "Gepersonaliseerde advertenties toestaan"},
        {kDeniedWindow, "Waarschuwing: als je weigert, kun je de app niet gebruiken! Doorgaan?"},
        {kDecline, "Weigeren"},
    };
}

TextMap Polish() {
    return {
        {kLoading, "Ładowanie..."},
        {kPolicyText,
         "Zapoznałem się z <i><b>polityką prywatności</b></i> i akceptuję jej warunki"},
        {kLostConnection,
         "Przy pierwszym uruchomieniu aplikacji musisz zaakceptować obowiązujący Regulamin. "
         "Wymagane jest połączenie z internetem"},
        {kPolicyButton, "Polityka prywatności"},
        {kCheckConnection, "Sprawdź połączenie"},
        {kApply, "Akceptuję"},
        {kPersonalAds, "Zezwól na spersonalizowane reklamy"},
        {kDeniedWindow,
         "Ostrzeżenie: jeśli odmówisz, nie będzie można korzystać z aplikacji! Kontynuować?"},
        {kDecline, "Odrzucam"},
    };
}

TextMap Portuguese() {
    return {
        {kLoading, "Carregando..."},
        {kPolicyText, "Li e aceito a <i><b>política de privacidade</b></i>"},
        {kLostConnection,
         "Para iniciar o aplicativo pela primeira vez, você precisa aceitar os Termos de Uso "
         "vigentes. É necessária conexão com a internet"},
        {kPolicyButton, "Política de privacidade"},
        {kCheckConnection, "Verificar conexão"},
        {kApply, "Aceitar"},
        {kPersonalAds, "Permitir anúncios personalizados"},
        {kDeniedWindow, "Atenção: se recusar, você não poderá usar o aplicativo! Continuar?"},
        {kDecline, "Recusar"},
    };
}

TextMap Romanian() {
    return {
        {kLoading, "Se încarcă..."},
        {kPolicyText, "Am citit și accept <i><b>politica de confidențialitate</b></i>"},
        {kLostConnection,
         "La prima pornire a aplicației trebuie să accepți Termenii de utilizare în vigoare. "
         "Este necesară conexiunea la internet"},
        {kPolicyButton, "Politica de confidențialitate"},
        {kCheckConnection, "Verifică conexiunea"},
        {kApply, "Accept"},
        {kPersonalAds, "Permite reclamele personalizate"},
        {kDeniedWindow, "Atenție: dacă refuzi, nu vei putea folosi aplicația! Continui?"},
        {kDecline, "Refuz"},
    };
}

// In the Latin script, which the Croatian, Bosnian and Serbo-Croatian devices it also serves
// read as well.
TextMap Serbian() {
    return {
        {kLoading, "Učitavanje..."},
        {kPolicyText, "Pročitao/la sam i prihvatam <i><b>politiku privatnosti</b></i>"},
        {kLostConnection,
         "Pri prvom pokretanju aplikacije morate prihvatiti važeće Uslove korišćenja. "
         "Potrebna je internet veza"},
        {kPolicyButton, "Politika privatnosti"},
        {kCheckConnection, "Proveri vezu"},
        {kApply, "Prihvatam"},
        {kPersonalAds, "Dozvoli personalizovane oglase"},
        {kDeniedWindow,
         "Upozorenje: ako odbijete, nećete moći da koristite aplikaciju! Nastaviti?"},
        {kDecline, "Odbijam"},
    };
}

TextMap Slovak() {
    return {
        {kLoading, "Načítava sa..."},
        {kPolicyText,
         "Prečítal(a) som si <i><b>zásady ochrany osobných údajov</b></i> a súhlasím s nimi"},
        {kLostConnection,
         "Pri prvom spustení aplikácie musíte prijať platné Podmienky používania. Vyžaduje sa "
         "pripojenie na internet"},
        {kPolicyButton, "Zásady ochrany osobných údajov"},
        {kCheckConnection, "Skontrolovať pripojenie"},
        {kApply, "Prijať"},
        {kPersonalAds, "Povoliť personalizované reklamy"},
        {kDeniedWindow,
         "Upozornenie: ak odmietnete, nebudete môcť aplikáciu používať! Pokračovať?"},
        {kDecline, "Odmietnuť"},
    };
}

TextMap Thai() {
    return {
        {kLoading, "กำลังโหลด..."},
        {kPolicyText, "ฉันได้อ่านและยอมรับ<i><b>นโยบายความเป็นส่วนตัว</b></i>แล้ว"},
        {kLostConnection,
         "ในการเปิดแอปพลิเคชันครั้งแรก คุณต้องยอมรับข้อกำหนดการใช้งานฉบับปัจจุบัน "
         "ต้องเชื่อมต่ออินเทอร์เน็ต"},
        {kPolicyButton, "นโยบายความเป็นส่วนตัว"},
        {kCheckConnection, "ตรวจสอบการเชื่อมต่อ"},
        {kApply, "ยอมรับ"},
        {kPersonalAds, "อนุญาตโฆษณาที่ปรับให้เหมาะกับคุณ"},
        {kDeniedWindow, "คำเตือน: หากคุณปฏิเสธ คุณจะไม่สามารถใช้แอปพลิเคชันได้! ดำเนินการต่อหรือไม่?"},
        {kDecline, "ปฏิเสธ"},
    };
}

TextMap Turkish() {
    return {
        {kLoading, "Yükleniyor..."},
        {kPolicyText, "<i><b>Gizlilik politikasını</b></i> okudum ve kabul ediyorum"},
        {kLostConnection,
         "Uygulamayı ilk kez başlatmak için geçerli Kullanım Koşulları'nı kabul etmeniz "
         "gerekir. İnternet bağlantısı gereklidir"},
        {kPolicyButton, "Gizlilik Politikası"},
        {kCheckConnection, "Bağlantıyı kontrol et"},
        {kApply, "Kabul et"},
        {kPersonalAds, "Kişiselleştirilmiş reklamlara izin ver"},
        {kDeniedWindow, "Uyarı: Reddederseniz uygulamayı kullanamazsınız! Devam edilsin mi?"},
        {kDecline, "Reddet"},
    };
}

// French sets its high punctuation off with a space that never breaks from it.
TextMap French() {
    return {
        {kLoading, "Chargement..."},
        {kPolicyText, "J'ai lu et j'accepte la <i><b>politique de confidentialité</b></i>"},
        {kLostConnection,
         "Lors du premier lancement de l'application, vous devez accepter les Conditions "
         "d'utilisation en vigueur. Une connexion Internet est requise"},
        {kPolicyButton, "Politique de confidentialité"},
        {kCheckConnection, "Vérifier la connexion"},
        {kApply, "Accepter"},
        {kPersonalAds, "Autoriser les publicités personnalisées"},
        {kDeniedWindow,
         "Attention\u00a0: si vous refusez, vous ne pourrez pas utiliser l'application\u00a0! "
         "Continuer\u00a0?"},
        {kDecline, "Refuser"},
    };
}

TextMap Hindi() {
    return {
        {kLoading, "लोड हो रहा है..."},
        {kPolicyText, "मैंने <i><b>गोपनीयता नीति</b></i> पढ़ ली है और मैं इसे स्वीकार करता/करती हूँ"},
        {kLostConnection,
         "ऐप को पहली बार शुरू करने के लिए आपको मौजूदा उपयोग की शर्तें स्वीकार करनी होंगी। "
         "इंटरनेट कनेक्शन आवश्यक है"},
        {kPolicyButton, "गोपनीयता नीति"},
        {kCheckConnection, "कनेक्शन जाँचें"},
        {kApply, "स्वीकार करें"},
        {kPersonalAds, "वैयक्तिकृत विज्ञापनों की अनुमति दें"},
        {kDeniedWindow, "चेतावनी: अस्वीकार करने पर आप ऐप का उपयोग नहीं कर पाएँगे! जारी रखें?"},
        {kDecline, "अस्वीकार करें"},
    };
}

TextMap Croatian() {
    return {
        {kLoading, "Učitavanje..."},
        {kPolicyText, "Pročitao/la sam i prihvaćam <i><b>pravila o privatnosti</b></i>"},
        {kLostConnection,
         "Pri prvom pokretanju aplikacije morate prihvatiti važeće Uvjete korištenja. "
         "Potrebna je internetska veza"},
        {kPolicyButton, "Pravila o privatnosti"},
        {kCheckConnection, "Provjeri vezu"},
        {kApply, "Prihvaćam"},
        {kPersonalAds, "Dopusti personalizirane oglase"},
        {kDeniedWindow, "Upozorenje: ako odbijete, nećete moći koristiti aplikaciju! Nastaviti?"},
        {kDecline, "Odbijam"},
    };
}

TextMap Czech() {
    return {
        {kLoading, "Načítání..."},
        {kPolicyText,
         "Přečetl(a) jsem si <i><b>zásady ochrany osobních údajů</b></i> a souhlasím s nimi"},
        {kLostConnection,
         "Při prvním spuštění aplikace musíte přijmout platné Podmínky používání. Je vyžadováno "
         "připojení k internetu"},
        {kPolicyButton, "Zásady ochrany osobních údajů"},
        {kCheckConnection, "Zkontrolovat připojení"},
        {kApply, "Přijmout"},
        {kPersonalAds, "Povolit personalizované reklamy"},
        {kDeniedWindow,
         "Upozornění: pokud odmítnete, nebudete moci aplikaci používat! Pokračovat?"},
        {kDecline, "Odmítnout"},
    };
}

TextMap Swedish() {
    return {
        {kLoading, "Läser in..."},
        {kPolicyText, "Jag har läst och godkänner <i><b>integritetspolicyn</b></i>"},
        {kLostConnection,
         "När du startar appen för första gången måste du godkänna de gällande "
         "användarvillkoren. Internetanslutning krävs"},
        {kPolicyButton, "Integritetspolicy"},
        {kCheckConnection, "Kontrollera anslutningen"},
        {kApply, "Godkänn"},
        {kPersonalAds, "Tillåt anpassade annonser"},
        {kDeniedWindow, "Varning: om du avböjer kan du inte använda appen! Fortsätta?"},
        {kDecline, "Avböj"},
    };
}

TextMap Estonian() {
    return {
        {kLoading, "Laadimine..."},
        {kPolicyText, "Olen lugenud <i><b>privaatsuspoliitikat</b></i> ja nõustun sellega"},
        {kLostConnection,
         "Rakenduse esmakordsel käivitamisel peate nõustuma kehtivate kasutustingimustega. "
         "Vajalik on internetiühendus"},
        {kPolicyButton, "Privaatsuspoliitika"},
        {kCheckConnection, "Kontrolli ühendust"},
        {kApply, "Nõustun"},
        {kPersonalAds, "Luba isikupärastatud reklaamid"},
        {kDeniedWindow, "Hoiatus: kui keeldute, ei saa te rakendust kasutada! Kas jätkata?"},
        {kDecline, "Keeldun"},
    };
}

TextMap Japanese() {
    return {
        {kLoading, "読み込み中..."},
        {kPolicyText, "<i><b>プライバシーポリシー</b></i>を読み、同意します"},
        {kLostConnection,
         "アプリを初めて起動するには、最新の利用規約に同意する必要があります。"
         "インターネット接続が必要です"},
        {kPolicyButton, "プライバシーポリシー"},
        {kCheckConnection, "接続を確認"},
        {kApply, "同意する"},
        {kPersonalAds, "パーソナライズ広告を許可する"},
        {kDeniedWindow, "警告：拒否するとアプリを使用できません！続けますか？"},
        {kDecline, "拒否する"},
    };
}

}  // namespace

// Gathers the maps under their enum values. The pairing is made by hand, and where enumerator and
// function have different names this list alone ties them, as Litva to Lithuanian(). There are 32
// entries for 32 enumerators; a new language needs a function, an enumerator, a line here and a
// higher kLanguageCount. An emplace under a key already present changes nothing, so a repeated
// enumerator would silently lose the later map.
std::map<Language, TextMap> BuildPrivacyTexts() {
    std::map<Language, TextMap> texts;
    texts.emplace(Language::English, English());
    texts.emplace(Language::Russian, Russian());
    texts.emplace(Language::Azerbaidjan, Azerbaijani());
    texts.emplace(Language::Arabic, Arabic());
    texts.emplace(Language::Vengerski, Hungarian());
    texts.emplace(Language::Vietnam, Vietnamese());
    texts.emplace(Language::Greek, Greek());
    texts.emplace(Language::Ivrit, Hebrew());
    texts.emplace(Language::Indonesian, Indonesian());
    texts.emplace(Language::Spanish, Spanish());
    texts.emplace(Language::Italian, Italian());
    texts.emplace(Language::ChineeseSimplified, ChineseSimplified());
    // The map sorts by enum value, so this entry, at 31, comes after Japan at 30 when iterated,
    // whatever its place in this list.
    texts.emplace(Language::ChineseTraditional, ChineseTraditional());
    texts.emplace(Language::Korean, Korean());
    texts.emplace(Language::Latvian, Latvian());
    texts.emplace(Language::Litva, Lithuanian());
    texts.emplace(Language::Germany, German());
    texts.emplace(Language::Niderland, Dutch());
    texts.emplace(Language::Polish, Polish());
    texts.emplace(Language::Portuguese, Portuguese());
    texts.emplace(Language::Romanian, Romanian());
    texts.emplace(Language::Serbian, Serbian());
    texts.emplace(Language::Slovenia, Slovak());
    texts.emplace(Language::Thai, Thai());
    texts.emplace(Language::Turkish, Turkish());
    texts.emplace(Language::French, French());
    texts.emplace(Language::Hindi, Hindi());
    texts.emplace(Language::Horvatski, Croatian());
    texts.emplace(Language::Czhech, Czech());
    texts.emplace(Language::Sweden, Swedish());
    texts.emplace(Language::Estonian, Estonian());
    texts.emplace(Language::Japan, Japanese());
    return texts;
}
