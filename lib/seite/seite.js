// Zoom with the wheel, pan by dragging, a double click for the whole plan;
// a hint's link also centres its point. Without it the page is the same.
// What it needs of the plan stands in the SVG's data attributes.
(function(){
document.documentElement.classList.add("js");
var svg=document.querySelector("svg.plan"),g=document.getElementById("inhalt");
if(!svg||!g)return;
var z=1,tx=0,ty=0,ms=document.getElementById("massstab"),mx=+svg.dataset.mx,my=+svg.dataset.my;
var fr=svg.querySelector("rect.rahmen"),RL=+fr.getAttribute("x"),RO=+fr.getAttribute("y"),RB=+fr.getAttribute("width"),RH=+fr.getAttribute("height");
// the view and the frame in metres, the scale: yMin yMax xMin xMax links oben massstab
var an=svg.dataset.ansicht.split(" ").map(Number);
function laenge(l){return l>=1000?(l/1000)+" km":l+" m";}
function zehn(k){return k<0?1/Math.pow(10,-k):Math.pow(10,k);}
// the grid's spacing: the twin of gitterweite in plan.cpp, keep both alike
function gitterweite(lo,hi){for(var k=-3;;k++)for(var m of [1,2,5]){var w=m*zehn(k);if(Math.floor(hi/w)-Math.ceil(lo/w)+1<=10)return w;}}
var gp=document.getElementById("gitter"),gz=document.getElementById("zahlen"),gw=document.getElementById("gitterweite");
var gitter0=gp&&gp.getAttribute("d"),zahlen0=gz&&gz.innerHTML,weite0=gw&&gw.textContent;
// The grid of the view shown: the view's rectangle on the screen, read back
// in metres, gives the spacing; its lines cross the whole frame.
function gitter(){
if(!gp||!gz)return;
if(z===1&&tx===0&&ty===0){gp.setAttribute("d",gitter0);gz.innerHTML=zahlen0;if(gw)gw.textContent=weite0;return;}
var s=an[6],li=an[4],ob=an[5];
function rw(X){return li+((X-tx)/z-RL)/s;}function hw(Y){return ob-((Y-ty)/z-RO)/s;}
var y0=rw(RL+(an[0]-li)*s),y1=rw(RL+(an[1]-li)*s),x0=hw(RO+(ob-an[2])*s),x1=hw(RO+(ob-an[3])*s);
var w=y1-y0>=x1-x0?gitterweite(y0,y1):gitterweite(x0,x1);
var stellen=w>=1?0:Math.ceil(-Math.log10(w)-1e-9),d="",t="",ns="http://www.w3.org/2000/svg";
var lr=rw(RL),rr=rw(RL+RB),un=hw(RO+RH),oo=hw(RO),vo=((RO-ty)/z).toFixed(2),vu=((RO+RH-ty)/z).toFixed(2),ul=((RL-tx)/z).toFixed(2),ur=((RL+RB-tx)/z).toFixed(2);
while(gz.firstChild)gz.removeChild(gz.firstChild);
function zahl(x,y,v,anker){var e=document.createElementNS(ns,"text");e.setAttribute("x",x.toFixed(1));e.setAttribute("y",y.toFixed(1));e.setAttribute("text-anchor",anker);
if(anker==="end")e.setAttribute("dominant-baseline","middle");e.textContent=v.toFixed(stellen);gz.appendChild(e);}
for(var y=Math.ceil(lr/w)*w;y<=rr;y+=w){var u=RL+(y-li)*s;d+="M"+u.toFixed(3)+" "+vo+"V"+vu;zahl(tx+z*u,RO+RH+14,y,"middle");}
for(var x=Math.ceil(un/w)*w;x<=oo;x+=w){var v=RO+(ob-x)*s;d+="M"+ul+" "+v.toFixed(3)+"H"+ur;zahl(RL-4,ty+z*v,x,"end");}
gp.setAttribute("d",d);if(gw)gw.textContent=laenge(w);
}
// The labels of the view shown: the twin of platziere in plan.cpp (its
// constants those of plan.h, the places those of seite.css), keep all alike.
var ZELLE=2,PH=2.5,RING=8,NA=4.5,RA=10,NG=10,HG=11,NH=1.26;
var SP=RB/ZELLE|0,ZN=RH/ZELLE|0,bel=new Uint8Array(SP*ZN),namen=null,punkte,ringe,marken=[];
function lies(){
namen=[];punkte=[];ringe=[];
svg.querySelectorAll(".hw").forEach(function(e){var c=e.querySelector("circle"),t=e.querySelector("text"),x=+c.getAttribute("cx"),y=+c.getAttribute("cy");
ringe.push(x,y);if(t)namen.push({e:t,x:x,y:y,b:+t.dataset.b,h:true});});
// another program's marks: boxes of a ring, labelled as hinted points are
svg.querySelectorAll(".vm text").forEach(function(t){var x=+t.getAttribute("x"),y=+t.getAttribute("y");ringe.push(x,y);namen.push({e:t,x:x,y:y,b:+t.dataset.b,h:true});});
svg.querySelectorAll("circle.pkt").forEach(function(c){punkte.push(+c.getAttribute("cx"),+c.getAttribute("cy"));});
svg.querySelectorAll(".namen text").forEach(function(t){namen.push({e:t,x:+t.getAttribute("x"),y:+t.getAttribute("y"),b:+t.dataset.b,h:false});});
var m=(svg.dataset.marken||"").split(" ").map(Number);for(var i=0;i+3<m.length;i+=4)marken.push([m[i],m[i+1],m[i+2],m[i+3]]);
}
function kasten(x,y,b,h,s){var d=h?RA:NA,hh=(h?HG:NG)*NH,l=s<2?x+d:x-d-b,o=s%2==0?y-d-hh:y+d;return [l,o,l+b,o+hh];}
function zellen(k){return [Math.floor((k[0]-RL)/ZELLE),Math.ceil((k[2]-RL)/ZELLE),Math.floor((k[1]-RO)/ZELLE),Math.ceil((k[3]-RO)/ZELLE)];}
function belege(k){var c=zellen(k),c0=Math.max(c[0],0),c1=Math.min(c[1],SP),z0=Math.max(c[2],0),z1=Math.min(c[3],ZN);
for(var r=z0;r<z1;r++)for(var s=c0;s<c1;s++)bel[r*SP+s]=1;}
function frei(k){if(k[0]<RL||k[2]>RL+RB||k[1]<RO||k[3]>RO+RH)return false;var c=zellen(k);
for(var r=c[2];r<c[3];r++)for(var s=c[0];s<c[1];s++)if(bel[r*SP+s])return false;return true;}
// the moves of the nearest place: the twin of schritte in plan.cpp
var NB=50,schritte=null;
function naechste(){if(schritte)return schritte;schritte=[];for(var j=-NB;j<=NB;j++)for(var i=-NB;i<=NB;i++)schritte.push([i,j]);
schritte.sort(function(a,b){var da=a[0]*a[0]+a[1]*a[1],db=b[0]*b[0]+b[1]*b[1];return da!==db?da-db:a[1]!==b[1]?a[1]-b[1]:a[0]-b[0];});return schritte;}
function sichtbar(X,Y){return X>=RL&&X<=RL+RB&&Y>=RO&&Y<=RO+RH;}
function platziere(){
if(!namen)lies();bel.fill(0);var i,X,Y;
for(i=0;i<punkte.length;i+=2){X=tx+z*punkte[i];Y=ty+z*punkte[i+1];if(sichtbar(X,Y))belege([X-PH,Y-PH,X+PH,Y+PH]);}
for(i=0;i<ringe.length;i+=2){X=tx+z*ringe[i];Y=ty+z*ringe[i+1];if(sichtbar(X,Y))belege([X-RING,Y-RING,X+RING,Y+RING]);}
marken.forEach(belege);
namen.forEach(function(n){var X=tx+z*n.x,Y=ty+z*n.y,k="nx",st="";
if(sichtbar(X,Y))for(var s=0;s<4;s++){var b=kasten(X,Y,n.b,n.h,s);if(frei(b)){belege(b);k="n"+s;break;}}
// a hinted label that finds none of its places takes the nearest free box
if(k==="nx"&&n.h&&sichtbar(X,Y)){var hh=HG*NH,w=naechste();for(var q=0;q<w.length;q++){var l=X-n.b/2+ZELLE*w[q][0],o=Y-hh/2+ZELLE*w[q][1],b=[l,o,l+n.b,o+hh];
if(frei(b)){belege(b);k="nf";st="transform:translate(calc("+(l-X).toFixed(2)+"px / var(--z)),calc("+(o+hh-0.25*HG-Y).toFixed(2)+"px / var(--z)))";break;}}}
n.e.setAttribute("class",k);if(st)n.e.setAttribute("style",st);else n.e.removeAttribute("style");});
}
var geplant=0;
function neu(){if(geplant)cancelAnimationFrame(geplant);geplant=0;gitter();platziere();}
function setze(){
g.setAttribute("transform","translate("+tx+" "+ty+") scale("+z+")");
svg.style.setProperty("--z",z);
svg.classList.toggle("gezoomt",z!==1);
// the scale bar's length: the twin of massstabLaenge in plan.cpp, keep both alike
if(ms){var s=parseFloat(ms.dataset.s)*z,h=+ms.dataset.laenge,l=0.001;
for(var k=-3;k<10;k++)for(var m of [1,2,5]){var v=m*Math.pow(10,k);if(v*s<=h)l=v;}
var b=ms.querySelector(".balken"),w=l*s;b.setAttribute("width",w);
ms.querySelector(".ende").setAttribute("x",w);
ms.querySelector(".ende").textContent=laenge(l);}
// grid and labels once a frame, however many moves it takes
if(!geplant)geplant=requestAnimationFrame(neu);
}
function punkt(e){var p=svg.createSVGPoint();p.x=e.clientX;p.y=e.clientY;return p.matrixTransform(svg.getScreenCTM().inverse());}
svg.addEventListener("wheel",function(e){e.preventDefault();var p=punkt(e),nz=Math.min(Math.max(z*(e.deltaY<0?1.25:0.8),1),500),f=nz/z;
tx=p.x-(p.x-tx)*f;ty=p.y-(p.y-ty)*f;z=nz;setze();},{passive:false});
var zug=null;
svg.addEventListener("pointerdown",function(e){zug={p:punkt(e),tx:tx,ty:ty};svg.setPointerCapture(e.pointerId);});
svg.addEventListener("pointermove",function(e){if(!zug)return;var p=punkt(e);tx=zug.tx+p.x-zug.p.x;ty=zug.ty+p.y-zug.p.y;setze();});
svg.addEventListener("pointerup",function(){zug=null;});
svg.addEventListener("dblclick",function(){z=1;tx=0;ty=0;setze();neu();});
// a link to a point or mark in the plan (a hint's, a row of another
// program's table) zooms to it; a hinted point by its ring's middle
function ziel(){var el=location.hash&&document.getElementById(location.hash.slice(1));
if(!el||!g.contains(el))return;var c=el.classList.contains("hw")?el.querySelector("circle"):el,cx,cy;
if(c.tagName==="circle"){cx=+c.getAttribute("cx");cy=+c.getAttribute("cy");}else{var bb=c.getBBox();cx=bb.x+bb.width/2;cy=bb.y+bb.height/2;}
if(z<4)z=4;tx=mx-cx*z;ty=my-cy*z;setze();neu();svg.scrollIntoView({block:"center"});}
window.addEventListener("hashchange",ziel);ziel();
})();
