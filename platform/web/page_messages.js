// What the page itself says (loading, and why the game cannot start or keep progress), in the
// languages the consent window speaks and by the same choice of language; English otherwise.
// {reason} stands for the browser's own words, which stay as the browser gave them.
var GreyhideMessages = {
    // Language codes that another one's texts serve, as the consent window maps them.
    aliases: {uk: 'ru', iw: 'he', in: 'id', hr: 'sr', bs: 'sr', sh: 'sr'},
    rightToLeft: {ar: true, he: true},
    texts: {
        en: {
            loading: 'Loading', starting: 'Starting',
            noStorage: 'This browser keeps no data for this page: you can play, but your progress will not be kept.',
            otherTab: 'Greyhide is open in another tab.', takenOver: 'Greyhide is now played in another tab.',
            playHere: 'Play here', ok: 'OK', retry: 'Try again',
            loadFailed: 'The game could not be loaded: {reason}', startFailed: 'The game could not start: {reason}',
            stopped: 'The game stopped: {reason}',
        },
        ru: {
            loading: 'Загрузка', starting: 'Запуск',
            noStorage: 'Этот браузер не хранит данные этой страницы: играть можно, но прогресс не сохранится.',
            otherTab: 'Greyhide открыта в другой вкладке.', takenOver: 'Теперь в Greyhide играют в другой вкладке.',
            playHere: 'Играть здесь', ok: 'OK', retry: 'Повторить',
            loadFailed: 'Не удалось загрузить игру: {reason}', startFailed: 'Не удалось запустить игру: {reason}',
            stopped: 'Игра остановилась: {reason}',
        },
        ar: {
            loading: 'جارٍ التحميل', starting: 'جارٍ التشغيل',
            noStorage: 'هذا المتصفح لا يحفظ بيانات هذه الصفحة: يمكنك اللعب، لكن تقدّمك لن يُحفظ.',
            otherTab: 'Greyhide مفتوحة في علامة تبويب أخرى.', takenOver: 'تُلعب Greyhide الآن في علامة تبويب أخرى.',
            playHere: 'العب هنا', ok: 'حسنًا', retry: 'أعد المحاولة',
            loadFailed: 'تعذّر تحميل اللعبة: {reason}', startFailed: 'تعذّر تشغيل اللعبة: {reason}',
            stopped: 'توقفت اللعبة: {reason}',
        },
        cs: {
            loading: 'Načítání', starting: 'Spouštění',
            noStorage: 'Tento prohlížeč pro tuto stránku neukládá žádná data: hrát můžete, ale váš postup se neuloží.',
            otherTab: 'Greyhide je otevřená v jiné kartě.', takenOver: 'Greyhide se nyní hraje v jiné kartě.',
            playHere: 'Hrát zde', ok: 'OK', retry: 'Zkusit znovu',
            loadFailed: 'Hru se nepodařilo načíst: {reason}', startFailed: 'Hru se nepodařilo spustit: {reason}',
            stopped: 'Hra se zastavila: {reason}',
        },
        nl: {
            loading: 'Laden', starting: 'Starten',
            noStorage: 'Deze browser bewaart geen gegevens voor deze pagina: je kunt spelen, maar je voortgang wordt niet bewaard.',
            otherTab: 'Greyhide is geopend in een ander tabblad.', takenOver: 'Greyhide wordt nu in een ander tabblad gespeeld.',
            playHere: 'Hier spelen', ok: 'OK', retry: 'Opnieuw proberen',
            loadFailed: 'Het spel kon niet worden geladen: {reason}', startFailed: 'Het spel kon niet starten: {reason}',
            stopped: 'Het spel is gestopt: {reason}',
        },
        et: {
            loading: 'Laadimine', starting: 'Käivitamine',
            noStorage: 'See brauser ei salvesta selle lehe andmeid: saad mängida, kuid sinu edenemist ei säilitata.',
            otherTab: 'Greyhide on avatud teisel vahekaardil.', takenOver: 'Greyhide’i mängitakse nüüd teisel vahekaardil.',
            playHere: 'Mängi siin', ok: 'OK', retry: 'Proovi uuesti',
            loadFailed: 'Mängu ei saanud laadida: {reason}', startFailed: 'Mängu ei saanud käivitada: {reason}',
            stopped: 'Mäng peatus: {reason}',
        },
        fr: {
            loading: 'Chargement', starting: 'Démarrage',
            noStorage: 'Ce navigateur ne conserve aucune donnée pour cette page : vous pouvez jouer, mais votre progression ne sera pas gardée.',
            otherTab: 'Greyhide est ouvert dans un autre onglet.', takenOver: 'Greyhide est maintenant joué dans un autre onglet.',
            playHere: 'Jouer ici', ok: 'OK', retry: 'Réessayer',
            loadFailed: 'Le jeu n’a pas pu être chargé : {reason}', startFailed: 'Le jeu n’a pas pu démarrer : {reason}',
            stopped: 'Le jeu s’est arrêté : {reason}',
        },
        de: {
            loading: 'Wird geladen', starting: 'Wird gestartet',
            noStorage: 'Dieser Browser speichert für diese Seite keine Daten: Du kannst spielen, aber dein Fortschritt wird nicht gespeichert.',
            otherTab: 'Greyhide ist in einem anderen Tab geöffnet.', takenOver: 'Greyhide wird jetzt in einem anderen Tab gespielt.',
            playHere: 'Hier spielen', ok: 'OK', retry: 'Erneut versuchen',
            loadFailed: 'Das Spiel konnte nicht geladen werden: {reason}', startFailed: 'Das Spiel konnte nicht starten: {reason}',
            stopped: 'Das Spiel wurde angehalten: {reason}',
        },
        el: {
            loading: 'Φόρτωση', starting: 'Εκκίνηση',
            noStorage: 'Αυτό το πρόγραμμα περιήγησης δεν κρατά δεδομένα για αυτή τη σελίδα: μπορείτε να παίξετε, αλλά η πρόοδός σας δεν θα αποθηκευτεί.',
            otherTab: 'Το Greyhide είναι ανοιχτό σε άλλη καρτέλα.', takenOver: 'Το Greyhide παίζεται τώρα σε άλλη καρτέλα.',
            playHere: 'Παίξτε εδώ', ok: 'OK', retry: 'Δοκιμάστε ξανά',
            loadFailed: 'Δεν ήταν δυνατή η φόρτωση του παιχνιδιού: {reason}', startFailed: 'Δεν ήταν δυνατή η εκκίνηση του παιχνιδιού: {reason}',
            stopped: 'Το παιχνίδι σταμάτησε: {reason}',
        },
        he: {
            loading: 'טוען', starting: 'מפעיל',
            noStorage: 'הדפדפן הזה אינו שומר נתונים לדף הזה: אפשר לשחק, אבל ההתקדמות שלך לא תישמר.',
            otherTab: 'Greyhide פתוח בכרטיסייה אחרת.', takenOver: 'משחקים עכשיו ב־Greyhide בכרטיסייה אחרת.',
            playHere: 'לשחק כאן', ok: 'אישור', retry: 'לנסות שוב',
            loadFailed: 'לא ניתן היה לטעון את המשחק: {reason}', startFailed: 'לא ניתן היה להפעיל את המשחק: {reason}',
            stopped: 'המשחק נעצר: {reason}',
        },
        id: {
            loading: 'Memuat', starting: 'Memulai',
            noStorage: 'Browser ini tidak menyimpan data untuk halaman ini: Anda bisa bermain, tetapi kemajuan Anda tidak akan disimpan.',
            otherTab: 'Greyhide terbuka di tab lain.', takenOver: 'Greyhide sekarang dimainkan di tab lain.',
            playHere: 'Main di sini', ok: 'OK', retry: 'Coba lagi',
            loadFailed: 'Game tidak dapat dimuat: {reason}', startFailed: 'Game tidak dapat dimulai: {reason}',
            stopped: 'Game berhenti: {reason}',
        },
        ja: {
            loading: '読み込み中', starting: '起動中',
            noStorage: 'このブラウザーはこのページのデータを保存しません。プレイはできますが、進行状況は保存されません。',
            otherTab: 'Greyhide は別のタブで開かれています。', takenOver: 'Greyhide は現在別のタブでプレイされています。',
            playHere: 'ここでプレイ', ok: 'OK', retry: '再試行',
            loadFailed: 'ゲームを読み込めませんでした: {reason}', startFailed: 'ゲームを起動できませんでした: {reason}',
            stopped: 'ゲームが停止しました: {reason}',
        },
        ko: {
            loading: '불러오는 중', starting: '시작하는 중',
            noStorage: '이 브라우저는 이 페이지의 데이터를 저장하지 않습니다. 플레이할 수는 있지만 진행 상황은 저장되지 않습니다.',
            otherTab: 'Greyhide가 다른 탭에 열려 있습니다.', takenOver: '이제 다른 탭에서 Greyhide를 플레이하고 있습니다.',
            playHere: '여기서 플레이', ok: '확인', retry: '다시 시도',
            loadFailed: '게임을 불러올 수 없습니다: {reason}', startFailed: '게임을 시작할 수 없습니다: {reason}',
            stopped: '게임이 멈췄습니다: {reason}',
        },
        lv: {
            loading: 'Ielādē', starting: 'Palaiž',
            noStorage: 'Šī pārlūkprogramma nesaglabā datus šai lapai: jūs varat spēlēt, bet jūsu progress netiks saglabāts.',
            otherTab: 'Greyhide ir atvērta citā cilnē.', takenOver: 'Greyhide tagad tiek spēlēta citā cilnē.',
            playHere: 'Spēlēt šeit', ok: 'Labi', retry: 'Mēģināt vēlreiz',
            loadFailed: 'Spēli neizdevās ielādēt: {reason}', startFailed: 'Spēli neizdevās palaist: {reason}',
            stopped: 'Spēle apstājās: {reason}',
        },
        lt: {
            loading: 'Įkeliama', starting: 'Paleidžiama',
            noStorage: 'Ši naršyklė nesaugo šio puslapio duomenų: galite žaisti, bet jūsų pažanga nebus išsaugota.',
            otherTab: 'Greyhide atidarytas kitame skirtuke.', takenOver: 'Greyhide dabar žaidžiamas kitame skirtuke.',
            playHere: 'Žaisti čia', ok: 'Gerai', retry: 'Bandyti dar kartą',
            loadFailed: 'Žaidimo nepavyko įkelti: {reason}', startFailed: 'Žaidimo nepavyko paleisti: {reason}',
            stopped: 'Žaidimas sustojo: {reason}',
        },
        pl: {
            loading: 'Wczytywanie', starting: 'Uruchamianie',
            noStorage: 'Ta przeglądarka nie przechowuje danych tej strony: możesz grać, ale twoje postępy nie zostaną zapisane.',
            otherTab: 'Greyhide jest otwarta w innej karcie.', takenOver: 'W Greyhide gra się teraz w innej karcie.',
            playHere: 'Graj tutaj', ok: 'OK', retry: 'Spróbuj ponownie',
            loadFailed: 'Nie udało się wczytać gry: {reason}', startFailed: 'Nie udało się uruchomić gry: {reason}',
            stopped: 'Gra się zatrzymała: {reason}',
        },
        pt: {
            loading: 'Carregando', starting: 'Iniciando',
            noStorage: 'Este navegador não guarda dados desta página: você pode jogar, mas seu progresso não será guardado.',
            otherTab: 'Greyhide está aberto em outra aba.', takenOver: 'Greyhide agora está sendo jogado em outra aba.',
            playHere: 'Jogar aqui', ok: 'OK', retry: 'Tentar de novo',
            loadFailed: 'Não foi possível carregar o jogo: {reason}', startFailed: 'Não foi possível iniciar o jogo: {reason}',
            stopped: 'O jogo parou: {reason}',
        },
        ro: {
            loading: 'Se încarcă', starting: 'Se pornește',
            noStorage: 'Acest browser nu păstrează date pentru această pagină: poți juca, dar progresul tău nu va fi păstrat.',
            otherTab: 'Greyhide este deschis într-o altă filă.', takenOver: 'Greyhide se joacă acum într-o altă filă.',
            playHere: 'Joacă aici', ok: 'OK', retry: 'Încearcă din nou',
            loadFailed: 'Jocul nu a putut fi încărcat: {reason}', startFailed: 'Jocul nu a putut porni: {reason}',
            stopped: 'Jocul s-a oprit: {reason}',
        },
        sr: {
            loading: 'Učitavanje', starting: 'Pokretanje',
            noStorage: 'Ovaj pregledač ne čuva podatke za ovu stranicu: možete da igrate, ali vaš napredak neće biti sačuvan.',
            otherTab: 'Greyhide je otvoren u drugoj kartici.', takenOver: 'Greyhide se sada igra u drugoj kartici.',
            playHere: 'Igraj ovde', ok: 'U redu', retry: 'Pokušaj ponovo',
            loadFailed: 'Igra nije mogla da se učita: {reason}', startFailed: 'Igra nije mogla da se pokrene: {reason}',
            stopped: 'Igra je stala: {reason}',
        },
        sl: {
            loading: 'Nalaganje', starting: 'Zagon',
            noStorage: 'Ta brskalnik ne hrani podatkov za to stran: igrate lahko, vendar vaš napredek ne bo shranjen.',
            otherTab: 'Greyhide je odprt v drugem zavihku.', takenOver: 'Greyhide se zdaj igra v drugem zavihku.',
            playHere: 'Igraj tukaj', ok: 'V redu', retry: 'Poskusi znova',
            loadFailed: 'Igre ni bilo mogoče naložiti: {reason}', startFailed: 'Igre ni bilo mogoče zagnati: {reason}',
            stopped: 'Igra se je ustavila: {reason}',
        },
        es: {
            loading: 'Cargando', starting: 'Iniciando',
            noStorage: 'Este navegador no guarda datos de esta página: puedes jugar, pero tu progreso no se guardará.',
            otherTab: 'Greyhide está abierto en otra pestaña.', takenOver: 'Greyhide se está jugando ahora en otra pestaña.',
            playHere: 'Jugar aquí', ok: 'Aceptar', retry: 'Reintentar',
            loadFailed: 'No se pudo cargar el juego: {reason}', startFailed: 'No se pudo iniciar el juego: {reason}',
            stopped: 'El juego se detuvo: {reason}',
        },
        sv: {
            loading: 'Läser in', starting: 'Startar',
            noStorage: 'Den här webbläsaren sparar inga data för den här sidan: du kan spela, men dina framsteg sparas inte.',
            otherTab: 'Greyhide är öppet i en annan flik.', takenOver: 'Greyhide spelas nu i en annan flik.',
            playHere: 'Spela här', ok: 'OK', retry: 'Försök igen',
            loadFailed: 'Spelet kunde inte läsas in: {reason}', startFailed: 'Spelet kunde inte starta: {reason}',
            stopped: 'Spelet stannade: {reason}',
        },
        th: {
            loading: 'กำลังโหลด', starting: 'กำลังเริ่ม',
            noStorage: 'เบราว์เซอร์นี้ไม่เก็บข้อมูลของหน้านี้ คุณเล่นได้ แต่ความคืบหน้าจะไม่ถูกบันทึก',
            otherTab: 'Greyhide เปิดอยู่ในแท็บอื่น', takenOver: 'ขณะนี้กำลังเล่น Greyhide ในแท็บอื่น',
            playHere: 'เล่นที่นี่', ok: 'ตกลง', retry: 'ลองอีกครั้ง',
            loadFailed: 'โหลดเกมไม่ได้: {reason}', startFailed: 'เริ่มเกมไม่ได้: {reason}',
            stopped: 'เกมหยุดทำงาน: {reason}',
        },
        tr: {
            loading: 'Yükleniyor', starting: 'Başlatılıyor',
            noStorage: 'Bu tarayıcı bu sayfa için veri saklamıyor: oynayabilirsiniz ama ilerlemeniz saklanmayacak.',
            otherTab: 'Greyhide başka bir sekmede açık.', takenOver: 'Greyhide artık başka bir sekmede oynanıyor.',
            playHere: 'Burada oyna', ok: 'Tamam', retry: 'Tekrar dene',
            loadFailed: 'Oyun yüklenemedi: {reason}', startFailed: 'Oyun başlatılamadı: {reason}',
            stopped: 'Oyun durdu: {reason}',
        },
        vi: {
            loading: 'Đang tải', starting: 'Đang khởi động',
            noStorage: 'Trình duyệt này không lưu dữ liệu cho trang này: bạn vẫn chơi được, nhưng tiến trình sẽ không được lưu.',
            otherTab: 'Greyhide đang mở ở một thẻ khác.', takenOver: 'Greyhide hiện đang được chơi ở một thẻ khác.',
            playHere: 'Chơi ở đây', ok: 'OK', retry: 'Thử lại',
            loadFailed: 'Không tải được trò chơi: {reason}', startFailed: 'Không khởi động được trò chơi: {reason}',
            stopped: 'Trò chơi đã dừng: {reason}',
        },
        'zh-Hans': {
            loading: '正在加载', starting: '正在启动',
            noStorage: '此浏览器不为本页面保存数据：你可以玩，但进度不会被保存。',
            otherTab: 'Greyhide 已在另一个标签页中打开。', takenOver: 'Greyhide 现在在另一个标签页中进行。',
            playHere: '在这里玩', ok: '确定', retry: '重试',
            loadFailed: '无法加载游戏：{reason}', startFailed: '无法启动游戏：{reason}',
            stopped: '游戏已停止：{reason}',
        },
        'zh-Hant': {
            loading: '正在載入', starting: '正在啟動',
            noStorage: '此瀏覽器不為本頁面保存資料：你可以玩，但進度不會被保存。',
            otherTab: 'Greyhide 已在另一個分頁中開啟。', takenOver: 'Greyhide 現在在另一個分頁中進行。',
            playHere: '在這裡玩', ok: '確定', retry: '重試',
            loadFailed: '無法載入遊戲：{reason}', startFailed: '無法啟動遊戲：{reason}',
            stopped: '遊戲已停止：{reason}',
        },
    },

    // The browser's first language, as the consent window takes the device's: Chinese by its
    // script or, failing that, a region that writes one; anything without texts gets English.
    pick: function (tag) {
        var parts = String(tag || 'en').replace(/_/g, '-').split('-');
        var language = parts[0].toLowerCase();
        if (language == 'zh') {
            var rest = parts.slice(1).map(function (part) { return part.toLowerCase(); });
            if (rest.indexOf('hans') >= 0) return 'zh-Hans';
            if (rest.indexOf('hant') >= 0) return 'zh-Hant';
            if (rest.indexOf('cn') >= 0 || rest.indexOf('sg') >= 0) return 'zh-Hans';
            if (rest.indexOf('tw') >= 0 || rest.indexOf('hk') >= 0 || rest.indexOf('mo') >= 0) return 'zh-Hant';
            return 'en';
        }
        language = GreyhideMessages.aliases[language] || language;
        return GreyhideMessages.texts[language] ? language : 'en';
    },
};
